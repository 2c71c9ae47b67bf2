// Request entities: the parameters of one REST request on their way from the
// window that asks for it to the REST worker thread.
//
// A poster creates an entity with `new`, fills it through its setters, sets
// the session token where the request needs it, and hands it to the REST
// service, which owns it from then on and destroys it through the base's
// virtual destructor once the request is done. Entities are plain value
// holders: they check and convert nothing.
//
// Threads: an entity is touched by one thread at a time (the UI thread until it
// is posted, the worker afterwards). Construction, which takes the next serial
// number from an unlocked process-wide counter, happens on the UI thread only.
//
// Text fields are std::wstring. Getters of text fields return a pointer to the
// entity's own characters, valid while the entity lives and its field is not
// set again; CTJDHttpEntity's text getters return copies.
#pragma once

#include <cstdint>
#include <string>

class CHttpHttpEntity {
 public:
  // Empties the token and takes the next serial number (0 for the first
  // entity of the process).
  CHttpHttpEntity();
  CHttpHttpEntity(const CHttpHttpEntity &) = delete;
  CHttpHttpEntity &operator=(const CHttpHttpEntity &) = delete;
  virtual ~CHttpHttpEntity();

  virtual const wchar_t *GetToken();
  virtual void SetToken(const wchar_t *token);
  void SetToken(const std::wstring &token) { SetToken(token.c_str()); }
  // The serial number, printed in the service's reply descriptions.
  virtual int GetId();

 private:
  std::wstring m_token;
  int m_id;
};

// The generic entity: six positional text parameters and a number the poster
// gets back unchanged with the K-line replies.
class CTemplateHttpEntity : public CHttpHttpEntity {
 public:
  static constexpr int kParamCapacity = 64;  // characters, terminator included

  CTemplateHttpEntity();
  ~CTemplateHttpEntity() override;

  // Each setter copies at most kParamCapacity - 1 (63) characters of `text`
  // and terminates the copy, so a longer text is cut. A null text empties the
  // parameter.
  void SetParam1(const wchar_t *text);
  void SetParam2(const wchar_t *text);
  void SetParam3(const wchar_t *text);
  void SetParam4(const wchar_t *text);
  void SetParam5(const wchar_t *text);
  void SetParam6(const wchar_t *text);
  const wchar_t *GetParam1() const { return m_param[0]; }
  const wchar_t *GetParam2() const { return m_param[1]; }
  const wchar_t *GetParam3() const { return m_param[2]; }
  const wchar_t *GetParam4() const { return m_param[3]; }
  const wchar_t *GetParam5() const { return m_param[4]; }
  const wchar_t *GetParam6() const { return m_param[5]; }

  // Written directly by the poster of the K-line requests; 0 by default.
  int Tag = 0;

 private:
  void SetParam(int index, const wchar_t *text);

  wchar_t m_param[6][kParamCapacity] = {};
};

// The accessors of the typed entities' fields; each class declares the field
// itself, m_<Name>, in its private section. A text field's setter takes a
// zero-terminated text (null empties it) and its getter returns the field's
// characters.
#define NORVIK_ENTITY_TEXT(Name)                                                      \
  void Set##Name(const wchar_t *value) { m_##Name = value != nullptr ? value : L""; } \
  const wchar_t *Get##Name() const { return m_##Name.c_str(); }

#define NORVIK_ENTITY_VALUE(Type, Name)            \
  void Set##Name(Type value) { m_##Name = value; } \
  Type Get##Name() const { return m_##Name; }

// Orders, reversals and locks. Character-code fields hold a character's code
// ('B' is 66). DrawOrderId is never sent; the service returns it with the
// reply so that a draw order can find its answer.
class COrderHttpEntity : public CHttpHttpEntity {
 public:
  COrderHttpEntity();
  ~COrderHttpEntity() override;

  NORVIK_ENTITY_TEXT(ExchangeNo)
  NORVIK_ENTITY_VALUE(int, CommodityType)
  NORVIK_ENTITY_TEXT(CommodityNo)
  NORVIK_ENTITY_TEXT(ContractNo)
  NORVIK_ENTITY_VALUE(int, OrderType)      // '1' market, '2' limit
  NORVIK_ENTITY_VALUE(int, TimeInForce)
  NORVIK_ENTITY_TEXT(ExpireTime)
  NORVIK_ENTITY_VALUE(int, OrderSide)      // 'B' buy, 'S' sell
  NORVIK_ENTITY_VALUE(double, OrderPrice)
  NORVIK_ENTITY_VALUE(double, StopPrice)
  NORVIK_ENTITY_VALUE(int, OrderQty)
  NORVIK_ENTITY_VALUE(int, PositionEffect)  // 'O' open, 'C' close
  NORVIK_ENTITY_VALUE(int64_t, DrawOrderId)

 private:
  std::wstring m_ExchangeNo;
  int m_CommodityType = 0;
  std::wstring m_CommodityNo;
  std::wstring m_ContractNo;
  int m_OrderType = 0;
  int m_TimeInForce = '0';
  std::wstring m_ExpireTime;
  int m_OrderSide = 0;
  double m_OrderPrice = 0;
  double m_StopPrice = 0;
  int m_OrderQty = 0;
  int m_PositionEffect = 0;
  int64_t m_DrawOrderId = 0;
};

// Server-side conditional orders. The server id's getter is GetConditionId,
// since GetId is the base's serial number. Text setters take and getters
// return whole strings.
class CTJDHttpEntity : public CHttpHttpEntity {
 public:
  CTJDHttpEntity();
  ~CTJDHttpEntity() override;

  void SetId(int64_t id) { m_Id = id; }
  int64_t GetConditionId() const { return m_Id; }
  void SetExchangeNo(std::wstring value) { m_ExchangeNo = std::move(value); }
  std::wstring GetExchangeNo() const { return m_ExchangeNo; }
  NORVIK_ENTITY_VALUE(int, CommodityType)
  void SetCommodityNo(std::wstring value) { m_CommodityNo = std::move(value); }
  std::wstring GetCommodityNo() const { return m_CommodityNo; }
  void SetContractNo(std::wstring value) { m_ContractNo = std::move(value); }
  std::wstring GetContractNo() const { return m_ContractNo; }
  NORVIK_ENTITY_VALUE(int, OrderType)
  NORVIK_ENTITY_VALUE(int, TimeInForce)
  NORVIK_ENTITY_VALUE(int, OrderSide)
  NORVIK_ENTITY_VALUE(double, OrderPrice)
  NORVIK_ENTITY_VALUE(int, OrderQty)
  NORVIK_ENTITY_VALUE(int, PositionEffect)
  NORVIK_ENTITY_VALUE(int, PriceType)
  NORVIK_ENTITY_VALUE(int, ConditionType)
  NORVIK_ENTITY_VALUE(double, ConditionPrice)

 private:
  int64_t m_Id = 0;  // the server's ids outgrow 32 bits
  std::wstring m_ExchangeNo;
  std::wstring m_CommodityNo;
  std::wstring m_ContractNo;
  int m_CommodityType = 0;
  int m_OrderType = 0;
  int m_TimeInForce = 0;
  int m_OrderSide = 0;
  double m_OrderPrice = 0;
  int m_OrderQty = 0;
  int m_PositionEffect = 0;
  int m_PriceType = 0;
  int m_ConditionType = 0;
  double m_ConditionPrice = 0;
};

// The stop-profit/stop-loss query.
class CPLHttpEntity : public CHttpHttpEntity {
 public:
  CPLHttpEntity();
  ~CPLHttpEntity() override;

  NORVIK_ENTITY_TEXT(ExchangeNo)
  NORVIK_ENTITY_VALUE(int, CommodityType)
  NORVIK_ENTITY_TEXT(CommodityNo)
  NORVIK_ENTITY_TEXT(ContractNo)
  NORVIK_ENTITY_VALUE(int, MatchSide)

 private:
  std::wstring m_ExchangeNo;
  int m_CommodityType = 0;
  std::wstring m_CommodityNo;
  std::wstring m_ContractNo;
  int m_MatchSide = 0;
};

// A new stop-profit/stop-loss rule. State is kept for the rule dialog but not
// sent with the request.
class CSPLHttpEntity : public CHttpHttpEntity {
 public:
  CSPLHttpEntity();
  ~CSPLHttpEntity() override;

  NORVIK_ENTITY_TEXT(ExchangeNo)
  NORVIK_ENTITY_VALUE(int, CommodityType)
  NORVIK_ENTITY_TEXT(CommodityNo)
  NORVIK_ENTITY_TEXT(ContractNo)
  NORVIK_ENTITY_VALUE(int, MatchSide)
  NORVIK_ENTITY_VALUE(int, OrderQty)
  NORVIK_ENTITY_VALUE(int, CloseType)
  NORVIK_ENTITY_VALUE(double, StopWin)
  NORVIK_ENTITY_VALUE(double, StopLoss)
  NORVIK_ENTITY_VALUE(double, FloatLoss)
  NORVIK_ENTITY_VALUE(int, State)

 private:
  std::wstring m_ExchangeNo;
  int m_CommodityType = 0;
  std::wstring m_CommodityNo;
  std::wstring m_ContractNo;
  int m_MatchSide = 0;
  int m_OrderQty = 0;
  int m_CloseType = 0;
  double m_StopWin = 0;
  double m_StopLoss = 0;
  double m_FloatLoss = 0;
  int m_State = 0;
};

// A change to an existing rule, identified by its server record id.
class CUPLHttpEntity : public CHttpHttpEntity {
 public:
  CUPLHttpEntity();
  ~CUPLHttpEntity() override;

  NORVIK_ENTITY_VALUE(int64_t, RecordId)
  NORVIK_ENTITY_TEXT(ExchangeNo)
  NORVIK_ENTITY_VALUE(int, CommodityType)
  NORVIK_ENTITY_TEXT(CommodityNo)
  NORVIK_ENTITY_TEXT(ContractNo)
  NORVIK_ENTITY_VALUE(int, MatchSide)
  NORVIK_ENTITY_VALUE(int, OrderQty)
  NORVIK_ENTITY_VALUE(int, CloseType)
  NORVIK_ENTITY_VALUE(double, StopWin)
  NORVIK_ENTITY_VALUE(double, StopLoss)
  NORVIK_ENTITY_VALUE(double, FloatLoss)
  NORVIK_ENTITY_VALUE(int, State)

 private:
  int64_t m_RecordId = 0;
  std::wstring m_ExchangeNo;
  int m_CommodityType = 0;
  std::wstring m_CommodityNo;
  std::wstring m_ContractNo;
  int m_MatchSide = 0;
  int m_OrderQty = 0;
  int m_CloseType = 0;
  double m_StopWin = 0;
  double m_StopLoss = 0;
  double m_FloatLoss = 0;
  int m_State = 0;
};

// Switching a rule on or off, and deleting it (Enable is not sent then).
class COPLHttpEntity : public CHttpHttpEntity {
 public:
  COPLHttpEntity();
  ~COPLHttpEntity() override;

  NORVIK_ENTITY_VALUE(int64_t, RecordId)
  NORVIK_ENTITY_TEXT(ExchangeNo)
  NORVIK_ENTITY_VALUE(int, CommodityType)
  NORVIK_ENTITY_TEXT(CommodityNo)
  NORVIK_ENTITY_TEXT(ContractNo)
  NORVIK_ENTITY_VALUE(int, MatchSide)
  NORVIK_ENTITY_VALUE(bool, Enable)

 private:
  int64_t m_RecordId = 0;
  std::wstring m_ExchangeNo;
  int m_CommodityType = 0;
  std::wstring m_CommodityNo;
  std::wstring m_ContractNo;
  int m_MatchSide = 0;
  bool m_Enable = true;
};

#undef NORVIK_ENTITY_TEXT
#undef NORVIK_ENTITY_VALUE
