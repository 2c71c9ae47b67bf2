/*
 * Keeps client pointers in one process-wide list behind a mutex.
 */
#include "QXRegistry.h"

#include <mutex>
#include <vector>

namespace QX {

void KeepClientPointer(const void *client) {
  // Never deleted, so both outlive static destruction.
  static std::mutex *mutex = new std::mutex;
  static std::vector<const void *> *clients = new std::vector<const void *>;
  std::lock_guard<std::mutex> lock(*mutex);
  clients->push_back(client);
}

}  // namespace QX
