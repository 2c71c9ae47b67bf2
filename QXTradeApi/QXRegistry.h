// Clients are never freed (a worker that is still finishing must never meet
// freed memory); the library keeps every one it created in a list of its own.
#pragma once

namespace QX {

void KeepClientPointer(const void *client);

template <typename T>
T *KeepClient(T *client) {
  KeepClientPointer(client);
  return client;
}

}  // namespace QX
