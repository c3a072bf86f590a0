#include "reading/file_encoding.h"

#include "text/utf8.h"

namespace gramvik {
namespace {

// The number of bytes of the UTF-8 character that `lead` starts, or 1 for
// a byte that starts none (it is malformed on its own).
std::size_t sequenceLength(unsigned char lead) noexcept {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// Where the last, unfinished character of `bytes` starts, or its size when
// the bytes end with a whole character.
std::size_t unfinishedTail(std::string_view bytes) noexcept {
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if (isUtf8Trail(static_cast<char>(byte))) continue;
    return sequenceLength(byte) > back ? size - back : size;
  }
  return size;
}

}  // namespace

Encoding encodingOf(FileEncoding encoding) noexcept {
  return encoding == FileEncoding::Windows1251 ? Encoding::Windows1251 : Encoding::Utf8;
}

void FileEncodingDetector::feed(std::string_view piece) {
  if (!valid_ || piece.empty()) return;
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_ + std::string(piece);
    piece = joined;
    pending_.clear();
  }
  if (!started_) {
    // The mark is known once three bytes have come.
    if (piece.size() < ByteOrderMark.size() && ByteOrderMark.starts_with(piece)) {
      pending_ = piece;
      return;
    }
    started_ = true;
    bom_ = piece.starts_with(ByteOrderMark);
  }
  const std::size_t whole = unfinishedTail(piece);
  valid_ = isWellFormedUtf8(piece.substr(0, whole));
  if (valid_) pending_ = piece.substr(whole);
}

FileEncoding FileEncodingDetector::result() const noexcept {
  // A character still unfinished at the end is malformed; the first bytes
  // of a mark alone are well-formed UTF-8 only when they are none.
  if (!valid_ || (started_ && !pending_.empty())) return FileEncoding::Windows1251;
  if (!started_ && !pending_.empty() && !isWellFormedUtf8(pending_)) return FileEncoding::Windows1251;
  return bom_ ? FileEncoding::Utf8WithBom : FileEncoding::Utf8;
}

FileEncoding detectFileEncoding(std::string_view bytes) {
  FileEncodingDetector detector;
  detector.feed(bytes);
  return detector.result();
}

FileText fileTextOf(std::string_view bytes) {
  FileText file;
  file.encoding = detectFileEncoding(bytes);
  if (file.encoding == FileEncoding::Utf8WithBom) bytes.remove_prefix(ByteOrderMark.size());
  file.endMark = bytes.ends_with(EndOfFileMark);
  if (file.endMark) bytes.remove_suffix(1);
  file.text = bytes;
  return file;
}

}  // namespace gramvik
