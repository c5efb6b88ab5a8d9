/*
 * Saves one small picture over whatever stands at a path and checks what becomes of that path, on
 * real files in a scratch folder and on one device. A test first prepares the target (nothing, an
 * older file, a link, a FIFO, a folder), then calls SavePng, then looks at the bytes, the file
 * type, the permissions or the number of entries. For refused targets CheckTarget must give the
 * same reason as SavePng does.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/ScratchFolder.h"
#include "platform/render/Image.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

Image Picture() {
  Image image;
  image.width = 2;
  image.height = 2;
  // The buffer has to match the size set above: 2 × 2 pixels at 4 bytes each are 16 bytes.
  image.rgba.assign(16, 200);
  return image;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The hex escape ends at P, which is no hex digit, so the prefix is four bytes long. Only this
// start is compared; the picture is not decoded.
bool IsPng(const fs::path& file) { return Contents(file).starts_with("\x89PNG"); }

// Nothing but the named entries is left in the folder: no half-written picture beside them.
std::size_t Entries(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class ImageFileTest : public ::testing::Test {
 protected:
  platform::ScratchFolder directory;
  fs::path Path(const char* name) const { return directory.Path() / name; }
};

TEST_F(ImageFileTest, ANewFileAndAnExistingOneGetTheWholePicture) {
  std::string error;
  ASSERT_TRUE(Picture().SavePng(Path("new.png"), error)) << error;
  EXPECT_TRUE(IsPng(Path("new.png")));

  // The temporary stream closes at the end of the statement, so the old text is on disk before the
  // save.
  std::ofstream(Path("old.png")) << "an older picture";
  // 0640 differs from the usual mode of a new file, so the check below can tell kept permissions
  // from fresh ones.
  ASSERT_EQ(chmod(Path("old.png").c_str(), 0640), 0);
  ASSERT_TRUE(Picture().SavePng(Path("old.png"), error)) << error;
  EXPECT_TRUE(IsPng(Path("old.png")));
  EXPECT_EQ(fs::status(Path("old.png")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(directory.Path()), 2u);
}

TEST_F(ImageFileTest, ALinkToARegularFileWritesThatFileAndStaysALink) {
  std::ofstream(Path("real.png")) << "before";
  // The link holds a relative name, which resolves against the folder of the link and not the
  // working directory.
  fs::create_symlink("real.png", Path("link.png"));
  std::string error;
  ASSERT_TRUE(Picture().SavePng(Path("link.png"), error)) << error;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("link.png"))));
  EXPECT_TRUE(IsPng(Path("real.png")));
  EXPECT_EQ(Entries(directory.Path()), 2u);
}

TEST_F(ImageFileTest, ASpecialFileOrAFolderIsRefusedAndLeftAsItWas) {
  // A plain open of a FIFO for writing waits for a reader, so a save that opened it would hang
  // here instead of failing.
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
  fs::create_symlink("fifo", Path("link-to-fifo"));
  fs::create_symlink("missing", Path("dangling"));
  fs::create_directory(Path("folder"));
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"fifo", "it is a FIFO"},
      {"link-to-fifo", "it is a link to a FIFO"},
      {"dangling", "it is a link to nothing"},
      {"folder", "it is a folder"},
      {"no-folder/shot.png", "there is no folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(Image::CheckTarget(Path(c.name), error));
    EXPECT_THAT(error, HasSubstr(c.why));
    // Emptied so that the next check cannot pass on the text CheckTarget left.
    error.clear();
    EXPECT_FALSE(Picture().SavePng(Path(c.name), error));
    EXPECT_THAT(error, HasSubstr("cannot write " + Path(c.name).string() + ": " + c.why));
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path("fifo"))));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("link-to-fifo"))));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("dangling"))));
  EXPECT_FALSE(fs::exists(Path("missing")));
  EXPECT_TRUE(fs::is_empty(Path("folder")));
  // The FIFO, the two links and the folder; "no-folder" must not have been made on the way.
  EXPECT_EQ(Entries(directory.Path()), 4u);
}

TEST_F(ImageFileTest, ADeviceIsNeverWritten) {
  std::string error;
  EXPECT_FALSE(Picture().SavePng("/dev/null", error));
  EXPECT_THAT(error, HasSubstr("it is a device"));
  // Still a character device: a save that put a new file in its place would have made it a regular
  // one.
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status("/dev/null")));
}

}  // namespace
}  // namespace platform
