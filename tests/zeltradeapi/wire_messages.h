// The wire structures by name: each one's layout and a new message of its
// protobuf type, for the tests that send and receive every structure.
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FieldLayout.h"

// The layout of the structure `name`; throws when there is none.
inline const StructInfo &LayoutOf(std::string_view name) {
  for (const StructInfo &s : WireStructs())
    if (s.name == name) return s;
  throw std::runtime_error("no layout for " + std::string(name));
}

// A new, empty message of the structure `name`'s type.
inline std::unique_ptr<google::protobuf::Message> NewMessage(std::string_view name) {
  const auto *d =
      google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("echoStruct." + std::string(name));
  return std::unique_ptr<google::protobuf::Message>(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(d)->New());
}
