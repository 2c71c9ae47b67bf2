// The computer's hardware address, sent with the trade login.
#pragma once

#include <string>

// The hardware address of the first network interface, in interface-name
// order, that is not a loopback and whose address is not all zeros, as
// "00-1a-2b-3c-4d-5e" (lower-case hex, two digits per byte). Empty when no
// interface qualifies. Reads the interface folder `netRoot` (the system's
// "/sys/class/net" unless a test names another): each interface's "flags"
// and "address" files. Starts no process and never waits on the network.
std::string FirstHardwareAddress(const std::string &netRoot = "/sys/class/net");
