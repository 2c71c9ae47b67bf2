// IReadWriter and CReadWriter: take packages out of a connection's receive
// buffer and turn packages into bytes to send. Stateless, so one object may
// serve the scheduler thread and the callers' threads at once.
#pragma once

#include <string>

#include "EchoPackage.h"

class IReadWriter {
 public:
  virtual DecodeResult Read(std::string &buffer, IPackage &package) = 0;
  virtual bool Write(IPackage &package, std::string &buffer) = 0;

 protected:
  ~IReadWriter() = default;
};

class CReadWriter : public IReadWriter {
 public:
  DecodeResult Read(std::string &buffer, IPackage &package) override { return package.Decode(buffer); }
  bool Write(IPackage &package, std::string &buffer) override { return package.Encode(buffer); }
};
