/*
 * Reads .zip archives held in memory into a map of names and contents, and builds them from such a
 * map. Reading starts at the back: the end record gives the central directory, and each entry
 * there leads to a local header and its data, which are unpacked and checked for size and CRC
 * before they enter the map. Writing goes forward, with headers and data gathered in one buffer
 * and the central directory in a second, which is appended at the end. The reader's record fields
 * are fetched through one bounds-checked view, which throws ZipError when a record runs past the
 * bytes.
 */
#include "authoring/folder/zip_archive.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace mode13::authoring {

namespace {

// The records of the format (APPNOTE 4.3), by their signatures.
constexpr std::uint32_t kLocalHeader = 0x04034B50;    // before each file's data
constexpr std::uint32_t kCentralHeader = 0x02014B50;  // one per file in the central directory
constexpr std::uint32_t kEndRecord = 0x06054B50;      // after the central directory
constexpr std::size_t kLocalHeaderBytes = 30;
constexpr std::size_t kCentralHeaderBytes = 46;
constexpr std::size_t kEndRecordBytes = 22;
constexpr std::size_t kMostCommentBytes = 0xFFFF;

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kEncryptedFlag = 1 << 0;
constexpr std::uint16_t kUtf8NamesFlag = 1 << 11;
constexpr std::uint16_t kVersionNeeded = 20;                  // 2.0: deflate, folders
constexpr std::uint16_t kMadeOnUnix = (3 << 8) | 20;          // so that unzip keeps the modes below
constexpr std::uint32_t kFileMode = 0100644u << 16;           // a regular file, rw-r--r--
constexpr std::uint16_t kDate1980 = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, DOS date
// A 32-bit field with all bits set says that the real value is in a ZIP64 record, so the reader
// refuses it and the writer must stay below it.
constexpr std::uint32_t kZip64Mark = 0xFFFFFFFF;

// Little-endian fields of a byte span, read only inside it.
class Fields {
 public:
  // Only a view and a reference are kept, so the bytes and the source name must outlive this
  // object.
  Fields(std::span<const std::uint8_t> bytes, const std::string& source)
      : bytes_(bytes), source_(source) {}

  // Subtracts after the first test instead of adding, so that a huge size cannot wrap round. Of
  // 100 bytes, 10 at 90 fit and 11 do not; 0 at 100 fit.
  bool has(std::uint64_t at, std::uint64_t size) const {
    return at <= bytes_.size() && size <= bytes_.size() - at;
  }
  std::uint16_t u16(std::uint64_t at) const {
    need(at, 2);
    return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }
  std::uint32_t u32(std::uint64_t at) const {
    return static_cast<std::uint32_t>(u16(at)) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
  }
  std::span<const std::uint8_t> span(std::uint64_t at, std::uint64_t size) const {
    need(at, size);
    return bytes_.subspan(at, size);
  }
  [[noreturn]] void damaged(const std::string& what) const {
    throw ZipError(source_ + ": a damaged .zip archive: " + what);
  }

 private:
  void need(std::uint64_t at, std::uint64_t size) const {
    if (!has(at, size)) damaged("it ends inside a record");
  }
  std::span<const std::uint8_t> bytes_;
  const std::string& source_;
};

// Where the end record starts: the last one whose comment reaches the end exactly.
std::optional<std::size_t> find_end_record(const Fields& f, std::size_t size) {
  if (size < kEndRecordBytes) return std::nullopt;
  // The comment's length is a 16-bit field, which bounds the search. The min keeps the subtraction
  // from going below zero: 100 bytes give 78 - 78 = 0, 100000 bytes give 99978 - 65535 = 34443.
  const std::size_t lowest =
      size - kEndRecordBytes - std::min(size - kEndRecordBytes, kMostCommentBytes);
  // Starts one too high because the test lowers `at` before the body runs; this way the lowest
  // position is tried too, even when it is 0, without an unsigned value going negative.
  for (std::size_t at = size - kEndRecordBytes + 1; at-- > lowest;)
    if (f.u32(at) == kEndRecord && at + kEndRecordBytes + f.u16(at + 20) == size) return at;
  return std::nullopt;
}

std::uint32_t crc_of(std::span<const std::uint8_t> data) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes the length as a uInt, so larger data go through in pieces of at most 1 GB, the
  // running value carried from one to the next. Empty data give 0.
  for (std::size_t at = 0; at < data.size();) {
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(data.size() - at, 1u << 30));
    crc = crc32(crc, data.data() + at, chunk);
    at += chunk;
  }
  return static_cast<std::uint32_t>(crc);
}

// Raw deflate data inflated to exactly `size` bytes; nullopt when it is not that.
std::optional<std::vector<std::uint8_t>> inflated(std::span<const std::uint8_t> data,
                                                  std::uint64_t size) {
  // The whole declared size is allocated up front, so the caller must have limited it before.
  std::vector<std::uint8_t> out(size);
  z_stream z{};
  // Negative window bits select raw deflate without zlib's own header and checksum, the form a
  // .zip holds.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  std::uint8_t spare = 0;  // one byte past the end: where data that is too long shows itself
  // An empty vector's data() may be null, which inflate does not accept as output, so a file of no
  // bytes gets the spare byte from the start.
  z.next_out = size > 0 ? out.data() : &spare;
  z.avail_out = size > 0 ? static_cast<uInt>(size) : 1;
  int status = inflate(&z, Z_FINISH);
  // The output is full but the stream has not reported its end. With one more byte of room it
  // either ends without using it, or writes into it and total_out becomes size + 1, which the test
  // below refuses.
  if (status == Z_BUF_ERROR && size > 0 && z.avail_out == 0) {
    z.next_out = &spare;
    z.avail_out = 1;
    status = inflate(&z, Z_FINISH);
  }
  const bool whole = status == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

std::vector<std::uint8_t> deflated(std::span<const std::uint8_t> data) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();
  // deflateBound gives the worst case, so that a single call with Z_FINISH can complete; the
  // buffer is cut to the bytes written afterwards.
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (status != Z_STREAM_END) throw std::runtime_error("cannot deflate a file for the archive");
  return out;
}

// The one folder that every name starts with ("tour/"), when there is one and it is not itself
// a file's name.
std::string common_folder(const std::map<std::string, std::vector<std::uint8_t>>& files) {
  if (files.empty()) return "";
  const std::string& first = files.begin()->first;
  const std::size_t slash = first.find('/');
  if (slash == std::string::npos || slash == 0) return "";
  // The slash stays in the prefix, so "tourist/a" does not count as inside "tour/".
  const std::string folder = first.substr(0, slash + 1);
  for (const auto& [name, bytes] : files)
    if (name.compare(0, folder.size(), folder) != 0) return "";
  return folder;
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Rounded up, so that a size just over a limit does not read as the limit itself: 1 byte gives "1
// MB", 1048577 bytes give "2 MB".
std::string size_text(std::uint64_t bytes) {
  return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

}  // namespace

ZipFolder read_zip(std::span<const std::uint8_t> bytes, const std::string& source) {
  const Fields f(bytes, source);
  const auto end = find_end_record(f, bytes.size());
  if (!end) {
    // Without an end record, a leading local header tells an archive that was cut off from a file
    // of another kind. The size test comes first because u32 would report a shorter file as
    // damaged.
    if (bytes.size() >= 4 && f.u32(0) == kLocalHeader) f.damaged("its end record is missing");
    throw ZipError(source + ": not a .zip archive");
  }
  const std::uint16_t count = f.u16(*end + 10);
  const std::uint32_t directory_size = f.u32(*end + 12);
  const std::uint32_t directory_at = f.u32(*end + 16);
  // In an archive of one piece both disk numbers are 0 and the entries on this disk are all the
  // entries.
  if (f.u16(*end + 4) != 0 || f.u16(*end + 6) != 0 || f.u16(*end + 8) != count)
    throw ZipError(source + ": an archive split over several files, which cannot be opened here");
  if (directory_at == kZip64Mark || count == 0xFFFF)
    throw ZipError(source +
                   ": a ZIP64 archive, which cannot be opened here; a show folder is "
                   "far smaller than what needs it");
  // The directory must also end before the end record starts; the sum is made in 64 bits so that
  // it cannot wrap.
  if (!f.has(directory_at, directory_size) || directory_at + std::uint64_t{directory_size} > *end)
    f.damaged("its central directory lies outside it");

  ZipFolder zip;
  std::uint64_t total = 0;
  std::uint64_t at = directory_at;
  std::size_t file_count = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (f.u32(at) != kCentralHeader) f.damaged("its central directory is broken");
    const std::uint16_t flags = f.u16(at + 8);
    const std::uint16_t method = f.u16(at + 10);
    const std::uint32_t crc = f.u32(at + 16);
    const std::uint32_t packed_size = f.u32(at + 20);
    const std::uint32_t size = f.u32(at + 24);
    const std::uint16_t name_size = f.u16(at + 28);
    // Name, extra field and comment follow the fixed part, so entries vary in length: a 14-byte
    // name with neither of the others puts the next entry 46 + 14 = 60 bytes on.
    const std::uint64_t next =
        at + kCentralHeaderBytes + name_size + f.u16(at + 30) + f.u16(at + 32);
    const std::uint32_t local_at = f.u32(at + 42);
    const auto name_bytes = f.span(at + kCentralHeaderBytes, name_size);
    std::string name(name_bytes.begin(), name_bytes.end());
    // Moved on before the checks, since the `continue` for folders would otherwise read the same
    // entry again.
    at = next;
    if (name.empty()) f.damaged("a file without a name");
    if (name.find('\0') != std::string::npos) f.damaged("a file's name holds a zero byte");
    if (name.back() == '/') continue;  // a folder
    if (++file_count > kMostZipFiles)
      throw ZipError(source + ": holds more than " + std::to_string(kMostZipFiles) +
                     " files; a show folder holds a few");
    if (flags & kEncryptedFlag)
      throw ZipError(source + ": " + name + " is encrypted, which cannot be opened here");
    if (method != kStored && method != kDeflated)
      throw ZipError(source + ": " + name + " is compressed in a way other than deflate (method " +
                     std::to_string(method) + "), which cannot be opened here");
    if (size == kZip64Mark || packed_size == kZip64Mark || local_at == kZip64Mark)
      throw ZipError(source + ": " + name + " is stored as ZIP64, which cannot be opened here");
    // Both size limits are applied before the data are unpacked, because unpacking allocates the
    // declared size.
    if (size > kMostZipFileBytes)
      throw ZipError(source + ": " + name + " is " + size_text(size) +
                     ", larger than a show folder's file may be (" + size_text(kMostZipFileBytes) +
                     ")");
    total += size;
    if (total > kMostZipBytes)
      throw ZipError(source + ": its files come to more than " + size_text(kMostZipBytes) +
                     ", far more than a show folder holds");
    if (f.u32(local_at) != kLocalHeader) f.damaged(name + "'s header is not where it should be");
    // The name and extra lengths are taken from the local header, whose extra field may differ
    // from the directory's. Sizes and CRC come from the directory instead, as the local ones may
    // be 0 when a data descriptor follows the data.
    const std::uint64_t data_at =
        std::uint64_t{local_at} + kLocalHeaderBytes + f.u16(local_at + 26) + f.u16(local_at + 28);
    if (!f.has(data_at, packed_size)) f.damaged(name + " ends after the archive does");
    const auto data = f.span(data_at, packed_size);
    std::optional<std::vector<std::uint8_t>> content;
    if (method == kStored) {
      // Stored data must have equal sizes; otherwise `content` stays empty and is reported below
      // like a failed inflate.
      if (packed_size == size) content.emplace(data.begin(), data.end());
    } else {
      content = inflated(data, size);
    }
    if (!content)
      f.damaged(name + "'s data do not make the " + std::to_string(size) + " bytes it should be");
    if (crc_of(*content) != crc)
      f.damaged(name + "'s check value (CRC-32) does not match its data");
    // The name may have been moved from even when the insertion fails, so the message builds it
    // again from the archive's bytes.
    if (!zip.files.emplace(std::move(name), std::move(*content)).second)
      f.damaged(std::string(name_bytes.begin(), name_bytes.end()) + " is in it twice");
  }

  // One folder round everything is the folder itself, unless the show's files are outside it.
  const std::string folder = common_folder(zip.files);
  if (!folder.empty() && !zip.files.contains("show.toml")) {
    std::map<std::string, std::vector<std::uint8_t>> inside;
    // Cutting the same prefix from different names leaves them different, so no file is lost here.
    for (auto& [name, content] : zip.files)
      inside.emplace(name.substr(folder.size()), std::move(content));
    zip.files = std::move(inside);
    zip.folder = folder.substr(0, folder.size() - 1);
  }
  return zip;
}

std::vector<std::uint8_t> write_zip(const std::map<std::string, std::vector<std::uint8_t>>& files,
                                    const std::string& folder) {
  // A count of 0xFFFF is the ZIP64 mark, which read_zip refuses.
  if (files.size() > 0xFFFE) throw std::runtime_error("too many files for one archive");
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> directory;
  const std::string prefix = folder.empty() ? "" : folder + "/";
  for (const auto& entry : files) {
    const std::vector<std::uint8_t>& content = entry.second;  // a lambda takes no bindings
    const std::string name = prefix + entry.first;
    // out.size() is where this file's local header will start, and it has to fit the directory's
    // 32-bit offset field.
    if (name.size() > 0xFFFF || content.size() >= kZip64Mark || out.size() >= kZip64Mark)
      throw std::runtime_error(name + ": too large for an archive without ZIP64");
    std::vector<std::uint8_t> packed = deflated(content);
    // An empty file ends up stored, since even its deflated form takes some bytes.
    const bool stored = packed.size() >= content.size();
    if (stored) packed.assign(content.begin(), content.end());
    // Both records share the fields from the needed version to the extra field's length, in the
    // same order; the directory's has more before and after them.
    const auto header = [&](std::vector<std::uint8_t>& to, bool central) {
      put32(to, central ? kCentralHeader : kLocalHeader);
      if (central) put16(to, kMadeOnUnix);
      put16(to, kVersionNeeded);
      put16(to, kUtf8NamesFlag);
      put16(to, stored ? kStored : kDeflated);
      put16(to, 0);  // time: midnight
      put16(to, kDate1980);
      put32(to, crc_of(content));
      put32(to, static_cast<std::uint32_t>(packed.size()));
      put32(to, static_cast<std::uint32_t>(content.size()));
      put16(to, static_cast<std::uint16_t>(name.size()));
      put16(to, 0);  // no extra field
      if (central) {
        put16(to, 0);  // no comment
        put16(to, 0);  // disk 0
        put16(to, 0);  // internal attributes
        put32(to, kFileMode);
        put32(to, static_cast<std::uint32_t>(out.size()));
      }
      to.insert(to.end(), name.begin(), name.end());
    };
    // The directory entry must come first: it records out.size() as the local header's offset,
    // which the next line changes.
    header(directory, true);
    header(out, false);
    out.insert(out.end(), packed.begin(), packed.end());
  }
  // Also keeps the directory's offset and size within the 32-bit fields they are written to below.
  if (out.size() + directory.size() >= kZip64Mark)
    throw std::runtime_error("the show is too large for an archive without ZIP64");
  const auto directory_at = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  put32(out, kEndRecord);
  // This disk's number and that of the disk where the directory starts, then the entry count for
  // this disk and for the whole archive.
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint16_t>(files.size()));
  put16(out, static_cast<std::uint16_t>(files.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directory_at);
  put16(out, 0);  // no comment
  return out;
}

}  // namespace mode13::authoring
