// Reads the input as a server's WebDAV answer, as a sync does with every answer it gets. It either
// reads, each response naming its resource, or fails with the reason; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sync/dav_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    const folkroll::DavMultistatus answer = folkroll::ParseMultistatus(input);
    for (const folkroll::DavResource& resource : answer.resources)
      if (resource.href.empty()) std::abort();
  } catch (const folkroll::DavFormatError& error) {
    if (std::string_view(error.what()).empty()) std::abort();
  }
  return 0;
}
