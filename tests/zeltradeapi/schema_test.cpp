/*
 * Compares the generated protobuf schema with WireStructs(), the table describing the C
 * structures, then tries the messages themselves. The helpers find a message by structure name,
 * create an empty one and fill it from the member table, pairing field i with member i. That
 * pairing holds only while the member-order test passes, so its failures come first when several
 * tests break. The other tests cover round trips, empty bodies, malformed text and the size of
 * filled requests.
 */
#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ThostFtdcUserApiProto.pb.h"
#include "FieldLayout.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

const Descriptor *MessageFor(std::string_view name) {
  return google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("echoStruct." + std::string(name));
}

// GetPrototype returns an instance the factory keeps; New() makes a separate one on the heap,
// owned by the caller through the unique_ptr.
std::unique_ptr<Message> NewMessage(const Descriptor *d) {
  return std::unique_ptr<Message>(google::protobuf::MessageFactory::generated_factory()->GetPrototype(d)->New());
}

// Fills every field with a distinct non-default value; texts fill their
// member's whole width (no terminating zero), as a caller may send them.
void FillEveryField(Message *m, const StructInfo &s) {
  const auto *refl = m->GetReflection();
  for (int i = 0; i < m->GetDescriptor()->field_count(); ++i) {
    const FieldDescriptor *f = m->GetDescriptor()->field(i);
    switch (f->type()) {
      case FieldDescriptor::TYPE_STRING:
        // An 11-byte member at index 0 becomes eleven 'A's; index 27 has wrapped round to 'B'.
        refl->SetString(m, f, std::string(s.members[i].size, static_cast<char>('A' + i % 26)));
        break;
      case FieldDescriptor::TYPE_INT32:
        // Neither branch gives 0: a character member gets a digit's code, 48 to 57, and an integer
        // gets -1000, -2000 and so on. A negative int32 also takes ten bytes on the wire, its
        // longest form, which counts in the size test.
        refl->SetInt32(m, f, s.members[i].kind == MemberKind::kChar ? '0' + i % 10 : -1000 * (i + 1));
        break;
      case FieldDescriptor::TYPE_DOUBLE:
        refl->SetDouble(m, f, 1234.5 + i);
        break;
      default:
        FAIL() << f->full_name() << " has a type outside the rule";
    }
  }
}

FieldDescriptor::Type WireTypeOf(MemberKind kind) {
  switch (kind) {
    case MemberKind::kText: return FieldDescriptor::TYPE_STRING;
    case MemberKind::kChar:
    case MemberKind::kInteger: return FieldDescriptor::TYPE_INT32;
    case MemberKind::kFloating: return FieldDescriptor::TYPE_DOUBLE;
  }
  // No listed kind maps to this type, so a value outside the enumeration fails the comparison.
  return FieldDescriptor::TYPE_BYTES;
}

TEST(SchemaTest, FileHoldsOneProto3MessagePerWireStructure) {
  const auto *file = echoStruct::CThostFtdcInputOrderField::descriptor()->file();
  EXPECT_EQ(file->package(), "echoStruct");
  EXPECT_EQ(file->syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO3);
  EXPECT_EQ(file->message_type_count(), static_cast<int>(WireStructs().size()));
  EXPECT_EQ(WireStructs().size(), 29u);
  std::set<std::string_view> names;
  for (const StructInfo &s : WireStructs()) names.insert(s.name);
  // Message names are unique within a file, so equal counts plus membership make the match one to
  // one.
  for (int i = 0; i < file->message_type_count(); ++i) EXPECT_TRUE(names.count(file->message_type(i)->name()));
}

TEST(SchemaTest, FieldsFollowTheStructureMembersInOrderNumberedFromOne) {
  for (const StructInfo &s : WireStructs()) {
    SCOPED_TRACE(std::string(s.name));
    const Descriptor *d = MessageFor(s.name);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->field_count(), static_cast<int>(s.members.size()));
    size_t end = 0;
    for (size_t i = 0; i < s.members.size(); ++i) {
      const MemberInfo &m = s.members[i];
      const FieldDescriptor *f = d->field(static_cast<int>(i));
      EXPECT_EQ(f->name(), m.name);
      EXPECT_EQ(f->number(), static_cast<int>(i + 1)) << m.name;
      EXPECT_EQ(f->type(), WireTypeOf(m.kind)) << m.name;
      EXPECT_FALSE(f->is_repeated()) << m.name;
      // Gaps are allowed for padding: after an 11-byte text at offset 0, end is 11 and an aligned
      // int at 12 passes. Overlapping or swapped members fail.
      EXPECT_GE(m.offset, end) << m.name << " is out of declaration order";
      end = m.offset + m.size;
    }
    EXPECT_GE(s.size, end);
  }
}

TEST(SchemaTest, EveryMessageRoundTripsWithEveryFieldSet) {
  for (const StructInfo &s : WireStructs()) {
    SCOPED_TRACE(std::string(s.name));
    const Descriptor *d = MessageFor(s.name);
    ASSERT_NE(d, nullptr);
    auto sent = NewMessage(d);
    FillEveryField(sent.get(), s);
    std::string bytes;
    ASSERT_TRUE(sent->SerializeToString(&bytes));
    auto received = NewMessage(d);
    ASSERT_TRUE(received->ParseFromString(bytes));
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*sent, *received));
    std::vector<const FieldDescriptor *> present;
    // ListFields leaves out proto3 fields that hold their default, so the count matches only if
    // each value was non-zero and survived the trip.
    received->GetReflection()->ListFields(*received, &present);
    EXPECT_EQ(present.size(), s.members.size());
  }
}

TEST(SchemaTest, EmptyBodyParsesAsAllDefaults) {
  echoStruct::CThostFtdcOrderField order;
  ASSERT_TRUE(order.ParseFromString(std::string()));
  EXPECT_EQ(order.brokerid(), "");
  EXPECT_EQ(order.orderstatus(), 0);
  EXPECT_EQ(order.limitprice(), 0.0);
}

TEST(SchemaTest, InvalidUtf8InATextFieldFailsTheParse) {
  echoStruct::CThostFtdcExchangeField exchange;
  // Field 2 (ExchangeName), length-delimited, two bytes that are not UTF-8.
  const std::string bytes("\x12\x02\xC0\xFF", 4);
  // Proto3 strings are validated while parsing, so one malformed text refuses the whole message,
  // not just its field.
  EXPECT_FALSE(exchange.ParseFromString(bytes));
}

TEST(SchemaTest, EveryRequestAtFullWidthFitsTheRequestScratchArea) {
  const std::set<std::string_view> requests = {
      "CThostFtdcReqAuthenticateField", "CThostFtdcReqUserLoginField", "CThostFtdcUserPasswordUpdateField",
      "CThostFtdcInputOrderField", "CThostFtdcInputOrderActionField", "CThostFtdcQryOrderField",
      "CThostFtdcQryTradeField", "CThostFtdcQryInvestorPositionField", "CThostFtdcQryInstrumentMarginRateField",
      "CThostFtdcQryInstrumentCommissionRateField", "CThostFtdcQryExchangeField", "CThostFtdcQryProductField",
      "CThostFtdcQryInstrumentField", "CThostFtdcQryDepthMarketDataField",
      "CThostFtdcQryInvestorPositionDetailField", "CThostFtdcQryTradingAccountField"};
  size_t checked = 0;
  for (const StructInfo &s : WireStructs()) {
    if (!requests.count(s.name)) continue;
    auto m = NewMessage(MessageFor(s.name));
    FillEveryField(m.get(), s);
    EXPECT_LT(m->ByteSizeLong(), 1024u) << s.name;
    ++checked;
  }
  // A name in the set that matches no structure would go unnoticed in the loop; comparing the
  // count with the 16 names exposes it.
  EXPECT_EQ(checked, requests.size());
}

}  // namespace
