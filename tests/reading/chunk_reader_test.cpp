// Chunks of whole lines, from a file and from memory: cut at line breaks
// whatever the reads hand out, ended where a Ctrl-Z begins a line, and a
// failed read told as such.
#include "reading/chunk_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "reading/line_reader.h"
#include "reading/text_chunks.h"
#include "tests/support/test_support.h"

namespace gramvik::test {
namespace {

// Reads hand out at most this many bytes; a negative budget fails the read
// once that many bytes are out.
std::size_t gReadSize = 1;
// Below zero the fake read never fails. From zero up it fails with EIO as soon as gHandedOut has
// reached this value.
long gFailAfter = -1;
// Runs on across calls and across readers, so a test that sets gFailAfter to zero or more must put
// this back to 0 first.
long gHandedOut = 0;

// The budget is checked before a read and does not shorten it: with gFailAfter 9 and gReadSize
// 4096, the first read may hand out 4096 bytes and only the second one fails.
ssize_t readInPieces(int fd, void* buffer, std::size_t size) {
  if (gFailAfter >= 0 && gHandedOut >= gFailAfter) {
    errno = EIO;
    return -1;
  }
  const ssize_t got = ::read(fd, buffer, std::min(size, gReadSize));
  if (got > 0) gHandedOut += got;
  return got;
}

// The path is the same for every object in one process, so two must not be alive at once: the
// second would overwrite the file of the first.
class TempFile {
 public:
  // The stream is a temporary that closes at the end of the statement, so the bytes are on file
  // before a test opens the path.
  explicit TempFile(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_ = ::testing::TempDir() + "gramvik_chunks_" + std::to_string(::getpid()) + ".txt";
};

// Copies each chunk into a string, since the same buffer goes into every call of next and is gone
// on return.
std::vector<std::string> chunksOf(ChunkSource& source) {
  std::vector<std::string> chunks;
  PageBuffer buffer;
  std::string_view chunk;
  ChunkSource::Status status;
  while ((status = source.next(buffer, chunk)) == ChunkSource::Status::Chunk) chunks.emplace_back(chunk);
  // A failed read ends the loop just as the end of the text does; this check tells the two apart.
  EXPECT_EQ(status, ChunkSource::Status::End);
  return chunks;
}

// The text of the chunks, each a run of whole lines.
std::string joinedAndChecked(const std::vector<std::string>& chunks) {
  std::string text;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    EXPECT_FALSE(chunks[i].empty());
    // The last chunk is exempt because a text may end without a line break.
    if (i + 1 < chunks.size()) {
      EXPECT_EQ(chunks[i].back(), '\n') << "chunk " << i << " ends inside a line";
    }
    text += chunks[i];
  }
  return text;
}

// The plain model that the readers are held to: a Ctrl-Z counts at offset 0 or straight after a
// '\n'. One after a '\r' does not, so the last of the Texts is cut only at its third Ctrl-Z.
std::string upToCtrlZAtALineStart(const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at)
    if (bytes[at] == '\x1A' && (at == 0 || bytes[at - 1] == '\n')) return bytes.substr(0, at);
  return bytes;
}

// Literals are split after \x1A because a hex escape takes in every hex digit that follows:
// unsplit, the "a" of "after" would become part of the escape.
const std::string Texts[] = {
    "",
    "one line without an end",
    "a\nb\r\n\nc\n",
    std::string(10000, 'x') + "\n" + std::string(5000, 'y') + "\nz",
    "a\n\x1A"
    "after\nmore\n",
    "\x1A"
    "at once",
    "in\x1A"
    "side\n\r\x1A\n\x1A"
    "end",
};

TEST(ChunkReader, CutsAtLineBreaksWhateverTheReads) {
  for (const std::string& bytes : Texts) {
    const TempFile file(bytes);
    for (std::size_t readSize : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
      // With 1 byte asked for, even a short line is longer than the chunk size, and it must still
      // come out whole.
      for (std::size_t chunkBytes : {std::size_t{1}, std::size_t{4096}, std::size_t{1} << 18}) {
        gReadSize = readSize;
        gFailAfter = -1;
        const int fd = ::open(file.path().c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ChunkReader reader(fd, chunkBytes, readInPieces);
        EXPECT_EQ(joinedAndChecked(chunksOf(reader)), upToCtrlZAtALineStart(bytes))
            << "reads of " << readSize << ", chunks of " << chunkBytes;
        ::close(fd);
      }
    }
  }
}

TEST(ChunkReader, ReadsIntoPageAlignedMemory) {
  const TempFile file(std::string(100000, 'x') + "\n" + std::string(3000, 'y') + "\n");
  const int fd = ::open(file.path().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ChunkReader reader(fd, 4096);
  PageBuffer buffer;
  std::string_view chunk;
  while (reader.next(buffer, chunk) == ChunkSource::Status::Chunk)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % PageBuffer::PageSize, 0u);
  ::close(fd);
}

// Nothing after a Ctrl-Z that begins a line is read: a read that would
// fail there is never made.
TEST(ChunkReader, StopsReadingAtTheEndOfText) {
  const std::string bytes = "a = b .\n\x1A" + std::string(100000, 'z');
  const TempFile file(bytes);
  gReadSize = 4096;
  // The text before the Ctrl-Z has 8 bytes and the mark is the ninth. Once those 9 are out a
  // further read gives EIO, and chunksOf would then see Failed instead of End.
  gFailAfter = 8 + 1;
  gHandedOut = 0;
  const int fd = ::open(file.path().c_str(), O_RDONLY);
  ChunkReader reader(fd, 4096, readInPieces);
  EXPECT_EQ(joinedAndChecked(chunksOf(reader)), "a = b .\n");
  ::close(fd);
}

TEST(ChunkReader, TellsAReadThatFails) {
  const TempFile file(std::string(20000, 'x') + "\n");
  gReadSize = 4096;
  // Reads of at most 4096 bytes succeed until 8192 are out. The line break comes only after 20000,
  // so there is no whole line to hand out first and the very first call of next must fail.
  gFailAfter = 8192;
  gHandedOut = 0;
  const int fd = ::open(file.path().c_str(), O_RDONLY);
  ChunkReader reader(fd, 4096, readInPieces);
  PageBuffer buffer;
  std::string_view chunk;
  EXPECT_EQ(reader.next(buffer, chunk), ChunkSource::Status::Failed);
  EXPECT_EQ(reader.error(), EIO);
  ::close(fd);
}

TEST(TextChunks, CutATextInMemoryAtLineBreaks) {
  for (const std::string& bytes : Texts) {
    for (std::size_t chunkBytes : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
      TextChunks asFile(bytes, chunkBytes, TextChunks::CtrlZ::EndsText);
      EXPECT_EQ(joinedAndChecked(chunksOf(asFile)), upToCtrlZAtALineStart(bytes));
      // Without the CtrlZ argument the mark is an ordinary character and the text must come back
      // entire.
      TextChunks asGiven(bytes, chunkBytes);
      EXPECT_EQ(joinedAndChecked(chunksOf(asGiven)), bytes);
    }
  }
}

}  // namespace
}  // namespace gramvik::test
