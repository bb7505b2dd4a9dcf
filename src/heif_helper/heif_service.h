#pragma once

#include <cstdint>
#include <functional>

namespace tavro::heif_helper {

// Called before each decode with the bytes it may allocate, and with 0 after it: the
// helper process caps itself by it; run in a thread, nothing is capped.
using DecodeAllowance = std::function<void(std::uint64_t bytes)>;

// Answers the HEIF loader's requests on `socket` (heif_helper_protocol.h) until the
// loader closes it or a request is malformed. libheif does the work: it reads the file,
// describes its pictures, and decodes the one the loader chose, turned, mirrored and
// cropped as the file says.
void serve(int socket, const DecodeAllowance& allow);

} // namespace tavro::heif_helper
