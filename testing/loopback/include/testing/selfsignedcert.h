#pragma once
// A fresh self-signed certificate for a test server.

#include <string>

#include "testing/loopbackserver.h"

namespace loopback {

// An EC P-256 key and a certificate valid for the last hour and the next day,
// naming ipAddress as its common name and as its subject alternative name.
TlsIdentity MakeSelfSignedIdentity(const std::string& ipAddress = "127.0.0.1");

}  // namespace loopback
