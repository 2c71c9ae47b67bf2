#pragma once

namespace google::protobuf {
class Message;
}  // namespace google::protobuf

// The copy between a CTP field structure and the echoStruct message of the
// same name, member by member of the same name.
namespace zel {

// Request side. Every field of message receives its structure member: a
// text its bytes up to the first zero (never more than the member's width),
// a one-character code or an integer its value, a floating member its
// value. `field` points to the structure that message is named after.
void StructToMessage(const void *field, google::protobuf::Message *message);

// Answer side. The structure that message is named after, at `field`, is
// zero-filled and then receives every field of the message: a text cut to
// its member's width less the terminating zero, a one-character code as the
// character of that code. ExchangeName, ProductName and InstrumentName come
// in UTF-8 and are stored in the system code page; every other text is
// stored as it came.
void MessageToStruct(const google::protobuf::Message &message, void *field);

}  // namespace zel
