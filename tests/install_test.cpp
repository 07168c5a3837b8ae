// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

// What a user gets: the build installed into a folder of the tests' own
// (set up by CTest before these run), and the release's notes.

#include "files.hpp"
#include "recip_dialogue.hpp"
#include "subprocess.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kPrefix = INSTALL_PREFIX;
const fs::path kSource = SOURCE_FOLDER;
const fs::path kLargestObject = LARGEST_OBJECT_PATH;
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
    EXPECT_EQ(files_under(kPrefix), expected);
}

TEST(Installed, ProgramsAnswer) {
    const Outcome recip = run((kPrefix / "bin/recip").string(), "3 4\n");
    EXPECT_EQ(recip.out, dialogue("4/3"));
    EXPECT_EQ(recip.exit_status, 0);

    const Outcome largest = run((kPrefix / "bin/largest").string(), "3 -7 2\n");
    EXPECT_EQ(largest.out, "3\n");
    EXPECT_EQ(largest.exit_status, 0);
}

TEST(Installed, ObjectIsTheBuiltOne) {
    EXPECT_EQ(contents(kPrefix / "lib" / kProject / "largest.o"), contents(kLargestObject));
}

TEST(Installed, ManPagesAreCompressedWithoutNameOrTimeStamp) {
    for (const std::string& page : kPages) {
        EXPECT_TRUE(is_gzip_9n(contents(kPrefix / "share/man/man1" / page))) << page;
    }
}

TEST(Installed, ManPagesNameThisVersion) {
    const std::string source = '"' + kProject + ' ' + kVersion + '"';
    for (const std::string& page : kPages) {
        const std::string title = title_line(gunzip(kPrefix / "share/man/man1" / page));
        EXPECT_NE(title.find(source), std::string::npos) << page << ": " << title;
    }
}

TEST(Installed, ManFindsThePages) {
    if (!on_path("man")) {
        GTEST_SKIP() << "man not found; install the Debian package man-db";
    }
    for (const std::string program : {"recip", "largest"}) {
        const Outcome man =
            run_tool("man", {"-M", (kPrefix / "share/man").string(), "-w", program});
        EXPECT_EQ(man.out, (kPrefix / "share/man/man1" / (program + ".1.gz")).string() + "\n")
            << man.err;
    }
}

// Uninstalled, the prefix holds what it held before the install: the
// folders that CTest made there beforehand, bin/ and share/man/, empty
// again, and nothing else.
TEST(Uninstalled, LeavesOnlyTheFoldersThatWereThereBefore) {
    std::set<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(kPrefix)) {
        left.insert(fs::relative(entry.path(), kPrefix).generic_string() +
                    (entry.is_directory() ? "/" : ""));
    }
    EXPECT_EQ(left, (std::set<std::string>{"bin/", "share/", "share/man/"}));
}

// The blank-separated words of `text`.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), {}};
}

// A release as NEWS tells of it: its heading, and the lines under it up to
// the next release's, without the subheadings.
struct NewsEntry {
    std::string heading;
    std::string text;
};

// NEWS's entries, the latest first.
std::vector<NewsEntry> news_entries() {
    std::istringstream news(contents(kSource / "NEWS"));
    std::vector<NewsEntry> entries;
    for (std::string line; std::getline(news, line);) {
        if (line.rfind("* ", 0) == 0) {
            entries.push_back({line, ""});
        } else if (!entries.empty() && line.rfind("**", 0) != 0) {
            entries.back().text += line + "\n";
        }
    }
    return entries;
}

bool tells_of(const NewsEntry& entry, const std::string& version) {
    return entry.heading.find("release " + version + " (") != std::string::npos;
}

// The release that NEWS tells of last is the one the build makes.
TEST(Release, NewsTellsOfThisVersionFirst) {
    const std::vector<NewsEntry> entries = news_entries();

    ASSERT_FALSE(entries.empty()) << "NEWS tells of no release";
    EXPECT_TRUE(tells_of(entries.front(), kVersion)) << entries.front().heading;
}

// In Debian's machine-readable format (debian/copyright), with the
// licence's own words, which Debian names Expat.
TEST(Release, DebianCopyrightGivesTheLicence) {
    const std::string copyright = contents(kSource / "debian/copyright");
    const std::string licence = contents(kSource / "LICENSES/MIT.txt");

    EXPECT_NE(copyright.find("\nFormat: https://www.debian.org/doc/packaging-manuals/"
                             "copyright-format/1.0/\n"),
              std::string::npos);
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 The recip-largest developers\n"
                             "License: Expat\n"),
              std::string::npos)
        << copyright;

    // The licence's text stands in the License paragraph, lines indented and
    // its blank lines written " .".
    const std::string field = "\n\nLicense: Expat\n";
    const std::size_t text = copyright.find(field);
    const std::size_t notice = licence.find("Permission is hereby granted");
    ASSERT_NE(text, std::string::npos) << copyright;
    ASSERT_NE(notice, std::string::npos);
    std::vector<std::string> given = words(copyright.substr(text + field.size()));
    given.erase(std::remove(given.begin(), given.end(), "."), given.end());
    EXPECT_EQ(given, words(licence.substr(notice)));
}

// The Debian package's changelog (debian/changelog) tells of this release
// first: its version is the project's, with no Debian revision, as a
// package of the project's own is numbered, its date is NEWS's, and its
// items are NEWS's paragraphs for the release, word for word.
TEST(Release, DebianChangelogTellsOfThisVersionAsNewsDoes) {
    const std::string changelog = contents(kSource / "debian/changelog");
    const std::size_t first_line_end = changelog.find('\n');
    EXPECT_EQ(changelog.substr(0, first_line_end),
              kProject + " (" + kVersion + ") unstable; urgency=medium");

    const std::vector<NewsEntry> entries = news_entries();
    ASSERT_FALSE(entries.empty()) << "NEWS tells of no release";
    const NewsEntry& news = entries.front();
    ASSERT_TRUE(tells_of(news, kVersion)) << news.heading;

    // The entry ends at its trailer line, " -- NAME <ADDRESS>  DATE".
    const std::size_t trailer = changelog.find("\n -- ", first_line_end);
    ASSERT_NE(trailer, std::string::npos) << changelog;
    std::vector<std::string> items =
        words(changelog.substr(first_line_end, trailer - first_line_end));
    items.erase(std::remove(items.begin(), items.end(), "*"), items.end());
    EXPECT_EQ(items, words(news.text));

    // The trailer's date is the day that NEWS's heading names.
    const std::string day = news.heading.substr(news.heading.find(" (") + 2, 10);
    const Outcome date = run_tool("date", {"-u", "-R", "-d", day});
    ASSERT_EQ(date.exit_status, 0) << date.err;
    const std::size_t trailer_end = changelog.find('\n', trailer + 1);
    const std::string trailer_line = changelog.substr(trailer + 1, trailer_end - trailer - 1);
    const std::string when = "  " + date.out.substr(0, date.out.find('\n'));
    EXPECT_TRUE(trailer_line.size() > when.size() &&
                trailer_line.compare(trailer_line.size() - when.size(), when.size(), when) == 0)
        << trailer_line << " is not dated" << when;
}

}  // namespace
