// The studio's C API for JavaScript (tools/studio/README.md describes each call). Each call turns
// its arguments into C++ ones and catches everything: no exception leaves the module, and every
// failure comes back as a result whose JSON says why.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include "tools/studio/studio_ops.hpp"

using mode13::studio::StudioResult;
using mode13::studio::StudioShow;

namespace {

constexpr const char* kNoShow = "no show: mode13_studio_new gave none";

// A null pointer from JavaScript counts as empty text, because building a std::string from null is
// undefined.
std::string text_of(const char* text) {
  return text ? text : "";
}

// Throws on a null show, so it must be called inside the function given to result_of, where the
// exception becomes a failure result.
const StudioShow& shown(const StudioShow* show) {
  if (!show) throw std::invalid_argument(kNoShow);
  return *show;
}

// Only a view: the caller's buffer must stay in place for the whole call. Null data counts as
// empty whatever size comes with it.
std::span<const std::uint8_t> bytes_of(const std::uint8_t* data, std::size_t size) {
  return data && size > 0 ? std::span(data, size) : std::span<const std::uint8_t>();
}

// The result of `make`, or of the failure it met; null only when not even that fits in memory.
template <typename Make>
StudioResult* result_of(Make&& make) {
  // Two levels are needed because the inner handlers allocate as well, and an exception thrown in
  // a handler is not caught by its neighbours. The outer one takes that case, and also anything
  // thrown that is not a std::exception.
  try {
    try {
      return new StudioResult(make());
    } catch (const std::bad_alloc&) {
      // Stands before std::exception, its base class, which would otherwise catch it first and
      // give its bare what() text.
      return new StudioResult(mode13::studio::failure("not enough memory for this show"));
    } catch (const std::exception& e) {
      return new StudioResult(mode13::studio::failure(e.what()));
    }
  } catch (...) {
    return nullptr;
  }
}

// Gives null for a null result or an index outside the list, from which the accessors below derive
// their neutral answers. The pointer leads into the result and ends with it.
const mode13::studio::StudioFile* file_at(const StudioResult* r, int index) {
  if (!r || index < 0 || static_cast<std::size_t>(index) >= r->files.size()) return nullptr;
  return &r->files[static_cast<std::size_t>(index)];
}

}  // namespace

extern "C" {

// The caller owns the show and gives it back to mode13_studio_free. Null is the only sign of
// failure here; calls that return a result then answer that null with the kNoShow message.
// EMSCRIPTEN_KEEPALIVE keeps the function in the module although no C++ code calls it.
EMSCRIPTEN_KEEPALIVE StudioShow* mode13_studio_new(const char* name) {
  try {
    return new StudioShow(text_of(name));
  } catch (...) {
    return nullptr;
  }
}

EMSCRIPTEN_KEEPALIVE void mode13_studio_free(StudioShow* show) {
  delete show;
}

EMSCRIPTEN_KEEPALIVE StudioResult* mode13_studio_set_name(StudioShow* show, const char* name) {
  return result_of([&] {
    // shown() gives a const show, so the calls that change one make the null test themselves.
    if (!show) throw std::invalid_argument(kNoShow);
    show->set_name(text_of(name));
    return mode13::studio::StudioResult{R"({"ok":true})", {}};
  });
}

EMSCRIPTEN_KEEPALIVE StudioResult* mode13_studio_set_file(StudioShow* show, const char* path,
                                                          const std::uint8_t* data,
                                                          std::size_t size) {
  return result_of([&] {
    if (!show) throw std::invalid_argument(kNoShow);
    const auto bytes = bytes_of(data, size);
    // Null data or a size of 0 sets an empty file; it does not remove one.
    show->set_file(text_of(path), {bytes.begin(), bytes.end()});
    return mode13::studio::StudioResult{R"({"ok":true})", {}};
  });
}

// Gives 1 only when remove_file reports success; a null show, a file it did not remove and an
// exception all give 0, with no reason attached.
EMSCRIPTEN_KEEPALIVE int mode13_studio_remove_file(StudioShow* show, const char* path) {
  try {
    return show && show->remove_file(text_of(path)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

EMSCRIPTEN_KEEPALIVE StudioResult* mode13_studio_check(const StudioShow* show) {
  return result_of([&] { return mode13::studio::check_show(shown(show)); });
}

EMSCRIPTEN_KEEPALIVE StudioResult* mode13_studio_build(const StudioShow* show, int kind,
                                                       const std::uint8_t* player,
                                                       std::size_t player_size, const char* title) {
  return result_of([&] {
    // The cast accepts any number, as the enum has int as its fixed underlying type. build_show
    // looks the kind up, so 7 comes back as the failure "no such kind of output: 7".
    return mode13::studio::build_show(shown(show), static_cast<mode13::studio::OutputKind>(kind),
                                      bytes_of(player, player_size), text_of(title));
  });
}

EMSCRIPTEN_KEEPALIVE StudioResult* mode13_studio_picture(const StudioShow* show) {
  return result_of([&] { return mode13::studio::show_picture(shown(show)); });
}

EMSCRIPTEN_KEEPALIVE StudioResult* mode13_studio_midi(const StudioShow* show, const char* path) {
  return result_of([&] { return mode13::studio::midi_tune(shown(show), text_of(path)); });
}

EMSCRIPTEN_KEEPALIVE StudioResult* mode13_studio_zip(const StudioShow* show) {
  return result_of([&] { return mode13::studio::zip_show(shown(show)); });
}

// Needs no show: the archive's bytes are the whole input, and the files found are fetched through
// the result accessors.
EMSCRIPTEN_KEEPALIVE StudioResult* mode13_zip_read(const std::uint8_t* data, std::size_t size,
                                                   const char* source) {
  return result_of(
      [&] { return mode13::studio::read_zip_folder(bytes_of(data, size), text_of(source)); });
}

EMSCRIPTEN_KEEPALIVE StudioResult* mode13_unpack(const std::uint8_t* data, std::size_t size,
                                                 const char* source, const char* folder) {
  return result_of([&] {
    return mode13::studio::unpack_show(bytes_of(data, size), text_of(source), text_of(folder));
  });
}

EMSCRIPTEN_KEEPALIVE StudioResult* mode13_builtin_show() {
  return result_of([] { return mode13::studio::builtin_show(); });
}

EMSCRIPTEN_KEEPALIVE StudioResult* mode13_starter(const char* folder, const std::uint8_t* picture,
                                                  std::size_t picture_size,
                                                  const char* picture_name) {
  return result_of([&] {
    return mode13::studio::starter_show(text_of(folder), bytes_of(picture, picture_size),
                                        text_of(picture_name));
  });
}

EMSCRIPTEN_KEEPALIVE StudioResult* mode13_settings() {
  return result_of([] { return mode13::studio::settings_table(); });
}

// The text belongs to the result, so the page must copy it before mode13_result_free. Null, which
// result_of gives when memory ran out even for the failure, is answered with a fixed text that
// needs no allocation.
EMSCRIPTEN_KEEPALIVE const char* mode13_result_json(const StudioResult* r) {
  return r ? r->json.c_str() : R"({"ok":false,"error":"not enough memory for this show"})";
}

EMSCRIPTEN_KEEPALIVE int mode13_result_file_count(const StudioResult* r) {
  return r ? static_cast<int>(r->files.size()) : 0;
}

// An index out of range gives empty text and not null, so the page should take its range from
// mode13_result_file_count.
EMSCRIPTEN_KEEPALIVE const char* mode13_result_file_name(const StudioResult* r, int index) {
  const auto* f = file_at(r, index);
  return f ? f->name.c_str() : "";
}

// Points at the result's own bytes, without an end marker; the length comes from
// mode13_result_file_size with the same index, and the bytes must be copied out before the result
// is freed.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* mode13_result_file_data(const StudioResult* r, int index) {
  const auto* f = file_at(r, index);
  return f ? f->bytes.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE std::size_t mode13_result_file_size(const StudioResult* r, int index) {
  const auto* f = file_at(r, index);
  return f ? f->bytes.size() : 0;
}

// Due once for each result handed out, failures included. It ends every pointer the accessors gave
// for that result; null is allowed and does nothing.
EMSCRIPTEN_KEEPALIVE void mode13_result_free(StudioResult* r) {
  delete r;
}

}  // extern "C"
