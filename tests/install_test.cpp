// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

// What a user gets: the build installed into a folder of the tests' own,
// set up by CTest before these run, which INSTALL_PREFIX names: one of
// INSTALL_ROOT's, a folder for each judged build.

#include "files.hpp"
#include "recip_dialogue.hpp"
#include "subprocess.hpp"
#include "tested_build.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Read when a test first asks, not as the program starts, so that the
// tests can be listed without it.
const fs::path& prefix() {
    static const fs::path folder = [] {
        const char* named = std::getenv("INSTALL_PREFIX");
        if (named == nullptr || *named == '\0') {
            throw std::runtime_error("INSTALL_PREFIX names no folder below " INSTALL_ROOT
                                     ", where ctest installs the judged build");
        }
        return fs::path(named);
    }();
    return folder;
}
const fs::path kLargestObject = tested_build().largest_object;
const std::string kProject = PROJECT_NAME_TEXT;
const std::string kVersion = PROJECT_VERSION_TEXT;

// What `cmake --install` puts under a prefix.
const std::set<std::string> kFiles{
    "bin/largest",
    "bin/recip",
    "lib/" + kProject + "/largest.o",
    "share/man/man1/largest.1.gz",
    "share/man/man1/recip.1.gz",
};
const std::vector<std::string> kPages{"recip.1.gz", "largest.1.gz"};

// Programs are executable, everything else is only read: largest.o is
// linked, not run.
std::string mode_of(const std::string& file) {
    return file.rfind("bin/", 0) == 0 ? "rwxr-xr-x" : "rw-r--r--";
}

// The nine permission bits of `permissions`, as ls shows them.
std::string shown(fs::perms permissions) {
    std::string text;
    const std::string letters = "rwx";
    for (int bit = 8; bit >= 0; --bit) {
        const bool set = (permissions & static_cast<fs::perms>(1U << bit)) != fs::perms::none;
        text += set ? letters[static_cast<std::size_t>(2 - (bit % 3))] : '-';
    }
    return text;
}

// Whether `bytes` are gzip data as `gzip -9n` writes them: no file name and
// no time stamp in the header, so that the bytes depend on the text alone,
// and the mark of the best compression.
bool is_gzip_9n(const std::string& bytes) {
    constexpr char kBestCompression = 2;
    return bytes.size() > 10 && bytes.compare(0, 3, "\x1f\x8b\x08") == 0  // magic, deflate
           && bytes[3] == 0                                               // no name or comment
           && bytes.compare(4, 4, std::string(4, '\0')) == 0              // no time stamp
           && bytes[8] == kBestCompression;
}

std::string gunzip(const fs::path& file) {
    const Outcome gzip = run_tool("gzip", {"-dc", file.string()});
    EXPECT_EQ(gzip.exit_status, 0) << file << ": " << gzip.err;
    return gzip.out;
}

// The line of a manual page that names its title, section and source.
std::string title_line(const std::string& page) {
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".TH ", 0) == 0) {
            return line;
        }
    }
    return "";
}

// The files under `root`, by their paths relative to it, and their modes.
std::map<std::string, std::string> files_under(const fs::path& root) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) {
            found[fs::relative(entry.path(), root).generic_string()] =
                shown(entry.symlink_status().permissions());
        }
    }
    return found;
}

TEST(Installed, IsExactlyTheProgramsTheObjectAndTheManPages) {
    std::map<std::string, std::string> expected;
    for (const std::string& file : kFiles) {
        expected[file] = mode_of(file);
    }
    EXPECT_EQ(files_under(prefix()), expected);
}

TEST(Installed, ProgramsAnswer) {
    const Outcome recip = run((prefix() / "bin/recip").string(), "3 4\n");
    EXPECT_EQ(recip.out, dialogue("4/3"));
    EXPECT_EQ(recip.exit_status, 0);

    const Outcome largest = run((prefix() / "bin/largest").string(), "3 -7 2\n");
    EXPECT_EQ(largest.out, "3\n");
    EXPECT_EQ(largest.exit_status, 0);
}

TEST(Installed, ObjectIsTheBuiltOne) {
    EXPECT_EQ(contents(prefix() / "lib" / kProject / "largest.o"), contents(kLargestObject));
}

TEST(Installed, ManPagesAreCompressedWithoutNameOrTimeStamp) {
    for (const std::string& page : kPages) {
        EXPECT_TRUE(is_gzip_9n(contents(prefix() / "share/man/man1" / page))) << page;
    }
}

TEST(Installed, ManPagesNameThisVersion) {
    const std::string source = '"' + kProject + ' ' + kVersion + '"';
    for (const std::string& page : kPages) {
        const std::string title = title_line(gunzip(prefix() / "share/man/man1" / page));
        EXPECT_NE(title.find(source), std::string::npos) << page << ": " << title;
    }
}

// largest(1) names where largest.o is: under the prefix that the install
// was given, which here is not the configure's.
TEST(Installed, LargestPageNamesTheInstalledObject) {
    std::string path = (prefix() / "lib" / kProject / "largest.o").string();
    for (std::size_t at = 0; (at = path.find('-', at)) != std::string::npos; at += 2) {
        path.insert(at, "\\");
    }
    const std::string page = gunzip(prefix() / "share/man/man1/largest.1.gz");
    EXPECT_NE(page.find("\n.I " + path + "\n"), std::string::npos) << page;
}

TEST(Installed, ManFindsThePages) {
    if (!on_path("man")) {
        SKIP_FOR_WANT_OF("man not found; install the Debian package man-db");
    }
    for (const std::string program : {"recip", "largest"}) {
        const Outcome man =
            run_tool("man", {"-M", (prefix() / "share/man").string(), "-w", program});
        EXPECT_EQ(man.out, (prefix() / "share/man/man1" / (program + ".1.gz")).string() + "\n")
            << man.err;
    }
}

// Uninstalled, the prefix holds what it held before the install: the
// folders that CTest made there beforehand, bin/ and share/man/, empty
// again, and nothing else.
TEST(Uninstalled, LeavesOnlyTheFoldersThatWereThereBefore) {
    std::set<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(prefix())) {
        left.insert(fs::relative(entry.path(), prefix()).generic_string() +
                    (entry.is_directory() ? "/" : ""));
    }
    EXPECT_EQ(left, (std::set<std::string>{"bin/", "share/", "share/man/"}));
}

}  // namespace
