/*
 * Copies between fixed-layout C structures and the protobuf messages of the same name through
 * reflection, driven by a table instead of code for each type. BuildBindings pairs structure
 * members with message fields once; StructToMessage and MessageToStruct then find the table entry
 * by the message's descriptor and walk its pairs. The structure arrives as a void pointer, so the
 * caller must make sure that it is the type the message is named after.
 */
#include "FieldCopy.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cassert>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "FieldLayout.h"
#include "TextConversion.h"
#include "ThostFtdcUserApiProto.pb.h"

namespace zel {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// One structure member and the message field of the same name.
struct Binding {
  const FieldDescriptor *field;
  MemberInfo member;
  bool convertToAnsi;  // sent in UTF-8, read by callers in the system code page
};

struct StructBinding {
  size_t size;
  std::vector<Binding> members;
};

// Selects the three name texts that MessageToStruct converts to the system code page.
// StructToMessage does not consult the flag and copies text bytes as they are.
bool IsConvertedName(std::string_view structure, std::string_view member) {
  return (structure == "CThostFtdcExchangeField" && member == "ExchangeName") ||
         (structure == "CThostFtdcProductField" && member == "ProductName") ||
         (structure == "CThostFtdcInstrumentField" && member == "InstrumentName");
}

using Bindings = std::unordered_map<const Descriptor *, StructBinding>;

Bindings BuildBindings() {
  // Makes sure the schema is in the generated pool before it is searched.
  echoStruct::CThostFtdcOrderField::descriptor();
  const auto *pool = google::protobuf::DescriptorPool::generated_pool();
  Bindings bindings;
  for (const StructInfo &s : WireStructs()) {
    const Descriptor *d = pool->FindMessageTypeByName("echoStruct." + std::string(s.name));
    // The layout table and the schema must agree: each listed structure needs a message of its
    // name, and each listed member a field of its name. The asserts check this only in builds
    // without NDEBUG.
    assert(d != nullptr);
    StructBinding &b = bindings[d];
    b.size = s.size;
    for (const MemberInfo &m : s.members) {
      const FieldDescriptor *f = d->FindFieldByName(std::string(m.name));
      assert(f != nullptr);
      b.members.push_back({f, m, IsConvertedName(s.name, m.name)});
    }
  }
  return bindings;
}

// The table is built on the first call, which the language makes safe across threads, and is only
// read afterwards. A message type outside the table makes at() throw std::out_of_range.
const StructBinding &BindingOf(const Descriptor *d) {
  static const Bindings bindings = BuildBindings();
  return bindings.at(d);
}

}  // namespace

void StructToMessage(const void *field, Message *message) {
  const auto *bytes = static_cast<const char *>(field);
  const auto *refl = message->GetReflection();
  for (const Binding &b : BindingOf(message->GetDescriptor()).members) {
    const char *at = bytes + b.member.offset;
    switch (b.member.kind) {
      case MemberKind::kText:
        // The length is bounded by the member's size, so text that fills its array without a
        // terminating zero is still read correctly.
        refl->SetString(message, b.field, std::string(at, strnlen(at, b.member.size)));
        break;
      case MemberKind::kChar:
        // A character travels as its numeric code: '0' is sent as 48, and MessageToStruct narrows
        // it back.
        refl->SetInt32(message, b.field, *at);
        break;
      case MemberKind::kInteger: {
        int value;
        // Copying bytes avoids any assumption about the alignment of a member reached through a
        // raw offset.
        std::memcpy(&value, at, sizeof(value));
        refl->SetInt32(message, b.field, value);
        break;
      }
      case MemberKind::kFloating: {
        double value;
        std::memcpy(&value, at, sizeof(value));
        refl->SetDouble(message, b.field, value);
        break;
      }
    }
  }
}

void MessageToStruct(const Message &message, void *field) {
  const StructBinding &s = BindingOf(message.GetDescriptor());
  auto *bytes = static_cast<char *>(field);
  // Clears padding and anything the table does not list, so the caller need not initialise the
  // structure.
  std::memset(bytes, 0, s.size);
  const auto *refl = message.GetReflection();
  std::string scratch;
  for (const Binding &b : s.members) {
    char *at = bytes + b.member.offset;
    switch (b.member.kind) {
      case MemberKind::kText: {
        // The reference may point into the message or at scratch, which is declared outside the
        // loop so that its storage can be reused.
        const std::string &text = refl->GetStringReference(message, b.field, &scratch);
        if (b.convertToAnsi) {
          // The limit leaves one byte for the terminator: a 21-byte member allows 20 bytes of
          // converted text.
          const std::string ansi = Utf8ToAnsiCut(text, b.member.size - 1);
          StoreText(at, b.member.size, ansi.data(), ansi.size());
        } else {
          StoreText(at, b.member.size, text.data(), text.size());
        }
        break;
      }
      case MemberKind::kChar:
        *at = static_cast<char>(refl->GetInt32(message, b.field));
        break;
      case MemberKind::kInteger: {
        const int value = refl->GetInt32(message, b.field);
        std::memcpy(at, &value, sizeof(value));
        break;
      }
      case MemberKind::kFloating: {
        const double value = refl->GetDouble(message, b.field);
        std::memcpy(at, &value, sizeof(value));
        break;
      }
    }
  }
}

}  // namespace zel
