/*
 * Names each libheif function the helper calls through one X-macro, and derives from that list the
 * table of function pointers it calls them through. TAVRO_HEIF_FUNCTIONS(X) applies X to every
 * name: HeifLibrary expands it into its members, and heif_library.cpp expands it into a dlsym
 * lookup for each, so a function added to the list gets both its member and its lookup. heif.h is
 * still included, though libheif is not linked, because its declarations give the pointers their
 * types and the service its enums and structs. heifLibrary hands out the one table or null, and
 * callers must check for null before calling through any member.
 */
#pragma once

#include <libheif/heif.h>

namespace tavro {

// The libheif functions the helper calls.
#define TAVRO_HEIF_FUNCTIONS(X)                                                                    \
    X(heif_init)                                                                                   \
    X(heif_have_decoder_for_format)                                                                \
    X(heif_context_alloc)                                                                          \
    X(heif_context_free)                                                                           \
    X(heif_context_set_maximum_image_size_limit)                                                   \
    X(heif_context_set_max_decoding_threads)                                                       \
    X(heif_context_read_from_memory_without_copy)                                                  \
    X(heif_context_get_primary_image_handle)                                                       \
    X(heif_context_get_number_of_top_level_images)                                                 \
    X(heif_context_get_list_of_top_level_image_IDs)                                                \
    X(heif_context_get_image_handle)                                                               \
    X(heif_image_handle_release)                                                                   \
    X(heif_image_handle_get_width)                                                                 \
    X(heif_image_handle_get_height)                                                                \
    X(heif_image_handle_get_ispe_width)                                                            \
    X(heif_image_handle_get_ispe_height)                                                           \
    X(heif_image_handle_get_luma_bits_per_pixel)                                                   \
    X(heif_image_handle_get_chroma_bits_per_pixel)                                                 \
    X(heif_image_handle_has_alpha_channel)                                                         \
    X(heif_image_handle_is_premultiplied_alpha)                                                    \
    X(heif_image_handle_get_number_of_thumbnails)                                                  \
    X(heif_image_handle_get_list_of_thumbnail_IDs)                                                 \
    X(heif_image_handle_get_thumbnail)                                                             \
    X(heif_image_handle_get_color_profile_type)                                                    \
    X(heif_image_handle_get_raw_color_profile_size)                                                \
    X(heif_image_handle_get_raw_color_profile)                                                     \
    X(heif_image_handle_get_nclx_color_profile)                                                    \
    X(heif_nclx_color_profile_free)                                                                \
    X(heif_decoding_options_alloc)                                                                 \
    X(heif_decoding_options_free)                                                                  \
    X(heif_decode_image)                                                                           \
    X(heif_image_release)                                                                          \
    X(heif_image_get_width)                                                                        \
    X(heif_image_get_height)                                                                       \
    X(heif_image_get_plane_readonly)

// libheif, opened rather than linked: without it the helper still starts and answers
// what is missing, which the loader words for the user.
struct HeifLibrary
{
// decltype(&::name) takes the exact pointer type from libheif's own declaration; for example, the
// heif_context_alloc member becomes a pointer to a function taking nothing and returning
// heif_context*. Each member starts null until openLibrary fills it.
#define TAVRO_HEIF_MEMBER(name) decltype(&::name) name = nullptr;
    TAVRO_HEIF_FUNCTIONS(TAVRO_HEIF_MEMBER)
#undef TAVRO_HEIF_MEMBER
};

// The library, opened and initialised on the first call (from any thread); null when it
// is not installed or lacks one of the functions.
const HeifLibrary* heifLibrary();

} // namespace tavro
