// What a user gets: the build installed into a folder of the tests' own
// (set up by CTest before these run), and the Debian package.

#include "files.hpp"
#include "recip_dialogue.hpp"
#include "subprocess.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kPrefix = INSTALL_PREFIX;
const fs::path kBuild = BUILD_FOLDER;
const fs::path kSource = SOURCE_FOLDER;
const std::string kProject = PROJECT_NAME_TEXT;
const std::string kVersion = PROJECT_VERSION_TEXT;
constexpr bool kStaticCxxRuntime = STATIC_CXX_RUNTIME_LINKED;

// What `cmake --install` puts under a prefix, and the package under /usr.
const std::set<std::string> kFiles{
    "bin/largest",
    "bin/recip",
    "lib/" + kProject + "/largest.o",
    "share/man/man1/largest.1",
    "share/man/man1/recip.1",
};

// The regular files under `root`, by their paths relative to it.
std::set<std::string> files_under(const fs::path& root) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) {
            found.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    return found;
}

TEST(Installed, IsExactlyTheProgramsTheObjectAndTheManPages) {
    EXPECT_EQ(files_under(kPrefix), kFiles);
}

TEST(Installed, ProgramsAnswer) {
    const Outcome recip = run((kPrefix / "bin/recip").string(), "3 4\n");
    EXPECT_EQ(recip.out, dialogue("4/3"));
    EXPECT_EQ(recip.exit_status, 0);

    const Outcome largest = run((kPrefix / "bin/largest").string(), "3 -7 2\n");
    EXPECT_EQ(largest.out, "3\n");
    EXPECT_EQ(largest.exit_status, 0);
}

TEST(Installed, FilesAreTheBuiltOnes) {
    EXPECT_EQ(contents(kPrefix / "lib" / kProject / "largest.o"),
              contents(kBuild / "largest/largest.o"));
    EXPECT_EQ(contents(kPrefix / "share/man/man1/recip.1"), contents(kSource / "recip/recip.1"));
    EXPECT_EQ(contents(kPrefix / "share/man/man1/largest.1"),
              contents(kSource / "largest/largest.1"));
}

TEST(Installed, ManPagesNameThisVersion) {
    const std::string source = '"' + kProject + ' ' + kVersion + '"';
    for (const char* page : {"recip.1", "largest.1"}) {
        std::istringstream text(contents(kPrefix / "share/man/man1" / page));
        std::string title;
        std::getline(text, title);
        EXPECT_NE(title.find(source), std::string::npos) << page << ": " << title;
    }
}

// Made by cpack in a folder of its own, once for the suite, and read with
// dpkg-deb where it is found.
class DebianPackage : public testing::Test {
  protected:
    static constexpr const char* kDpkgDeb = "dpkg-deb";

    static void SetUpTestSuite() {
        if (!on_path(kDpkgDeb)) {
            return;
        }
        folder_ = make_temp_folder("package");
        Child cpack(CPACK_PATH, {"-G", "DEB", "-B", folder_.string(), "--config",
                                 (kBuild / "CPackConfig.cmake").string()});
        made_ = cpack.finish(std::chrono::minutes(2));
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().extension() == ".deb") {
                package_ = entry.path();
            }
        }
    }

    static void TearDownTestSuite() {
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    void SetUp() override {
        if (!on_path(kDpkgDeb)) {
            GTEST_SKIP() << "dpkg-deb not found; install the Debian package dpkg";
        }
        ASSERT_EQ(made_.exit_status, 0) << made_.out << made_.err;
        ASSERT_FALSE(package_.empty()) << "no .deb was made: " << made_.out;
    }

    static Outcome dpkg_deb(const std::string& what, const std::string& field = "") {
        std::vector<std::string> args{what, package_.string()};
        if (!field.empty()) {
            args.push_back(field);
        }
        return run(kDpkgDeb, "", args);
    }

    static inline fs::path folder_;
    static inline fs::path package_;
    static inline Outcome made_;
};

TEST_F(DebianPackage, HoldsExactlyTheInstalledFilesUnderUsr) {
    const Outcome listing = dpkg_deb("--contents");
    ASSERT_EQ(listing.exit_status, 0) << listing.err;

    // Each line: mode, owner, size, date, time, path; folders end in "/".
    std::set<std::string> listed;
    std::istringstream lines(listing.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string path = line.substr(line.rfind(' ') + 1);
        if (path.back() != '/') {
            listed.insert(path);
        }
    }
    std::set<std::string> expected;
    for (const std::string& file : kFiles) {
        expected.insert("./usr/" + file);
    }
    EXPECT_EQ(listed, expected);
}

TEST_F(DebianPackage, NamesItselfItsVersionAndAMaintainer) {
    EXPECT_EQ(dpkg_deb("--field", "Package").out, kProject + "\n");
    EXPECT_EQ(dpkg_deb("--field", "Version").out, kVersion + "\n");
    EXPECT_NE(dpkg_deb("--field", "Maintainer").out.find('@'), std::string::npos);
    EXPECT_EQ(dpkg_deb("--field", "Architecture").out, "amd64\n");
}

TEST_F(DebianPackage, DescribesItselfInALineAndAtLength) {
    const std::string description = dpkg_deb("--field", "Description").out;
    const std::size_t first_line_end = description.find('\n');

    ASSERT_NE(first_line_end, std::string::npos);
    EXPECT_LE(first_line_end, 80U) << "the summary line is too long for a package list";
    EXPECT_NE(description.find("largest.o", first_line_end), std::string::npos);
}

// The C library, and the shared C++ runtime only when the programs use it.
// Read off the programs by dpkg-shlibdeps, which CPack runs only with file.
TEST_F(DebianPackage, DependsOnTheSharedLibrariesThatTheProgramsUse) {
    for (const auto& [tool, package] :
         {std::pair{"dpkg-shlibdeps", "dpkg-dev"}, std::pair{"file", "file"}}) {
        if (!on_path(tool)) {
            GTEST_SKIP() << tool << " not found; install the Debian package " << package;
        }
    }
    const std::string depends = dpkg_deb("--field", "Depends").out;

    EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
    EXPECT_EQ(depends.find("libstdc++6") == std::string::npos, kStaticCxxRuntime) << depends;
}

}  // namespace
