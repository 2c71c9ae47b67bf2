/*
 * Gives every request entity its serial number, keeps its session token and copies the generic
 * entity's positional texts into fixed buffers. The six numbered setters all go through SetParam,
 * and the typed entities add nothing here beyond the base's numbering and their in-class defaults.
 */
#include "Utils/HttpEntity.h"

#include <cwchar>

namespace {

// Constructions happen on the UI thread only, so the counter needs no lock.
int g_nextEntityId = 0;

}  // namespace

CHttpHttpEntity::CHttpHttpEntity() : m_id(g_nextEntityId++) {}
CHttpHttpEntity::~CHttpHttpEntity() = default;

const wchar_t *CHttpHttpEntity::GetToken() { return m_token.c_str(); }

// A null token is turned into an empty text because a std::wstring must not be assigned from a
// null pointer.
void CHttpHttpEntity::SetToken(const wchar_t *token) { m_token = token != nullptr ? token : L""; }

int CHttpHttpEntity::GetId() { return m_id; }

CTemplateHttpEntity::CTemplateHttpEntity() = default;
CTemplateHttpEntity::~CTemplateHttpEntity() = default;

// The index must be 0 to 5 and is not checked. Stopping wcsnlen at 63 leaves room for the
// terminator: a 70-character text keeps its first 63 characters, with the zero at position 63.
void CTemplateHttpEntity::SetParam(int index, const wchar_t *text) {
  wchar_t *param = m_param[index];
  size_t length = text != nullptr ? wcsnlen(text, kParamCapacity - 1) : 0;
  wmemcpy(param, text != nullptr ? text : L"", length);
  param[length] = L'\0';
}

void CTemplateHttpEntity::SetParam1(const wchar_t *text) { SetParam(0, text); }
void CTemplateHttpEntity::SetParam2(const wchar_t *text) { SetParam(1, text); }
void CTemplateHttpEntity::SetParam3(const wchar_t *text) { SetParam(2, text); }
void CTemplateHttpEntity::SetParam4(const wchar_t *text) { SetParam(3, text); }
void CTemplateHttpEntity::SetParam5(const wchar_t *text) { SetParam(4, text); }
void CTemplateHttpEntity::SetParam6(const wchar_t *text) { SetParam(5, text); }

COrderHttpEntity::COrderHttpEntity() = default;
COrderHttpEntity::~COrderHttpEntity() = default;
CTJDHttpEntity::CTJDHttpEntity() = default;
CTJDHttpEntity::~CTJDHttpEntity() = default;
CPLHttpEntity::CPLHttpEntity() = default;
CPLHttpEntity::~CPLHttpEntity() = default;
CSPLHttpEntity::CSPLHttpEntity() = default;
CSPLHttpEntity::~CSPLHttpEntity() = default;
CUPLHttpEntity::CUPLHttpEntity() = default;
CUPLHttpEntity::~CUPLHttpEntity() = default;
COPLHttpEntity::COPLHttpEntity() = default;
COPLHttpEntity::~COPLHttpEntity() = default;
