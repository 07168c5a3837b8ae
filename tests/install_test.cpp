// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

// What a user gets: the build installed into a folder of the tests' own
// (set up by CTest before these run), and the Debian package.

#include "elf.hpp"
#include "files.hpp"
#include "recip_dialogue.hpp"
#include "subprocess.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kPrefix = INSTALL_PREFIX;
const fs::path kBuild = BUILD_FOLDER;
const fs::path kSource = SOURCE_FOLDER;
const std::string kConfig = BUILD_CONFIG;  // empty where the generator makes one
const fs::path kLargestObject = LARGEST_OBJECT_PATH;
const std::string kProject = PROJECT_NAME_TEXT;
const std::string kVersion = PROJECT_VERSION_TEXT;
// Where a cross compiler keeps the C library; empty for the native one.
constexpr const char* kTargetLibraryDir = TARGET_LIBRARY_DIR;

// The Debian architecture that these tests, and the programs with them,
// are compiled for; empty for one not named here.
constexpr const char* kDebianArchitecture =
#if defined(__x86_64__) && defined(__LP64__)
    "amd64";
#elif defined(__i386__)
    "i386";
#elif defined(__aarch64__) && defined(__LP64__)
    "arm64";
#elif defined(__arm__) && defined(__ARM_PCS_VFP)
    "armhf";
#elif defined(__arm__)
    "armel";
#elif defined(__s390x__)
    "s390x";
#elif defined(__riscv) && __riscv_xlen == 64
    "riscv64";
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    "ppc64el";
#elif defined(__mips64) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    "mips64el";
#else
    "";
#endif

// What `cmake --install` puts under a prefix, and the package under /usr.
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

// Made by cpack in a folder of its own, once for the suite, and read with
// dpkg-deb where it is found; its files are unpacked under root_.
class DebianPackage : public testing::Test {
  protected:
    static constexpr const char* kDpkgDeb = "dpkg-deb";
    static inline const fs::path kDoc = fs::path("usr/share/doc") / kProject;

    static void SetUpTestSuite() {
        if (!on_path(kDpkgDeb)) {
            return;
        }
        // Any fixed date: the package's time stamps come from it.
        setenv("SOURCE_DATE_EPOCH", "1797552000", 1);
        folder_ = make_temp_folder("package");
        std::tie(made_, package_) = make_package(folder_ / "made");
        root_ = folder_ / "root";
        if (!package_.empty()) {
            unpacked_ = dpkg_deb("--extract", root_.string());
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
        ASSERT_EQ(unpacked_.exit_status, 0) << unpacked_.err;
    }

    // Runs cpack into `folder`; what it said, and the .deb it made.
    static std::pair<Outcome, fs::path> make_package(const fs::path& folder) {
        std::vector<std::string> args{"-G",       "DEB",
                                      "-B",       folder.string(),
                                      "--config", (kBuild / "CPackConfig.cmake").string()};
        if (!kConfig.empty()) {
            args.insert(args.end(), {"-C", kConfig});
        }
        std::pair<Outcome, fs::path> made{run_tool(CPACK_PATH, args, std::chrono::minutes(2)), {}};
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".deb") {
                made.second = entry.path();
            }
        }
        return made;
    }

    static Outcome dpkg_deb(const std::string& what, const std::string& more = "") {
        std::vector<std::string> args{what, package_.string()};
        if (!more.empty()) {
            args.push_back(more);
        }
        return run_tool(kDpkgDeb, args);
    }

    static inline fs::path folder_;
    static inline fs::path package_;
    static inline fs::path root_;
    static inline Outcome made_;
    static inline Outcome unpacked_;
};

TEST_F(DebianPackage, HoldsTheInstalledFilesUnderUsrAndItsDocuments) {
    const Outcome listing = dpkg_deb("--contents");
    ASSERT_EQ(listing.exit_status, 0) << listing.err;

    // Each line: type and mode, owner, size, date, time, path; folders end
    // in "/".
    std::map<std::string, std::string> listed;
    std::istringstream lines(listing.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string path = line.substr(line.rfind(' ') + 1);
        if (path.back() != '/') {
            listed[path] = line.substr(0, line.find(' '));
        }
    }
    std::map<std::string, std::string> expected{
        {"./" + (kDoc / "copyright").string(), "-rw-r--r--"},
        {"./" + (kDoc / "changelog.gz").string(), "-rw-r--r--"}};
    for (const std::string& file : kFiles) {
        expected["./usr/" + file] = "-" + mode_of(file);
    }
    EXPECT_EQ(listed, expected);
}

// The blank-separated words of `text`.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), {}};
}

// In Debian's machine-readable format, with the licence's own words.
TEST_F(DebianPackage, CopyrightFileGivesTheLicenceInDebiansFormat) {
    const std::string copyright = contents(root_ / kDoc / "copyright");
    const std::string licence = contents(kSource / "LICENSES/MIT.txt");

    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\n",
                              0),
              0U);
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

TEST_F(DebianPackage, ChangelogIsThisVersionsNewsCompressedWithoutNameOrTimeStamp) {
    const fs::path changelog = root_ / kDoc / "changelog.gz";

    EXPECT_TRUE(is_gzip_9n(contents(changelog)));
    const std::string text = gunzip(changelog);
    const std::size_t first_line_end = text.find('\n');
    EXPECT_EQ(text.substr(0, first_line_end),
              kProject + " (" + kVersion + ") unstable; urgency=medium");

    // Its items are the entry's paragraphs, word for word.
    std::vector<std::string> items = words(text.substr(first_line_end));
    items.erase(std::remove(items.begin(), items.end(), "*"), items.end());
    const std::vector<NewsEntry> entries = news_entries();
    const auto news = std::find_if(entries.begin(), entries.end(),
                                   [](const NewsEntry& e) { return tells_of(e, kVersion); });
    ASSERT_NE(news, entries.end()) << "NEWS has no entry for " << kVersion;
    const NewsEntry& release = *news;
    const std::vector<std::string> entry = words(release.text);
    ASSERT_FALSE(entry.empty()) << "NEWS's entry for " << kVersion << " is empty";
    EXPECT_NE(std::search(items.begin(), items.end(), entry.begin(), entry.end()), items.end())
        << text;
}

// As a distribution's programs are: no symbol table and no compiler notes.
TEST_F(DebianPackage, ProgramsAreStrippedOfSymbolsAndComments) {
    for (const char* program : {"usr/bin/recip", "usr/bin/largest"}) {
        const Elf elf = read_elf(root_ / program);
        for (const char* section : {".symtab", ".strtab", ".comment"}) {
            EXPECT_EQ(std::count(elf.sections.begin(), elf.sections.end(), section), 0)
                << program << " has " << section;
        }
    }
}

// Made again from the same build with the same SOURCE_DATE_EPOCH.
TEST_F(DebianPackage, IsReproducible) {
    const auto [made, again] = make_package(folder_ / "again");

    ASSERT_EQ(made.exit_status, 0) << made.out << made.err;
    ASSERT_FALSE(again.empty());
    EXPECT_TRUE(contents(again) == contents(package_)) << again << " differs from " << package_;
}

TEST_F(DebianPackage, NamesItselfItsVersionAndTheMaintainerConfigured) {
    EXPECT_EQ(dpkg_deb("--field", "Package").out, kProject + "\n");
    EXPECT_EQ(dpkg_deb("--field", "Version").out, kVersion + "\n");
    EXPECT_EQ(dpkg_deb("--field", "Maintainer").out, std::string(MAINTAINER) + "\n");
}

// As Debian names packages, so that apt finds the file that INSTALL names.
TEST_F(DebianPackage, IsNamedForItsNameVersionAndArchitecture) {
    std::string architecture = dpkg_deb("--field", "Architecture").out;
    architecture.erase(architecture.find_last_not_of('\n') + 1);

    EXPECT_EQ(package_.filename().string(),
              kProject + "_" + kVersion + "_" + architecture + ".deb");
}

TEST_F(DebianPackage, IsForTheArchitectureItsProgramsAreBuiltFor) {
    if (*kDebianArchitecture == '\0') {
        GTEST_SKIP() << "this machine's Debian architecture is not known to the test";
    }
    EXPECT_EQ(dpkg_deb("--field", "Architecture").out, std::string(kDebianArchitecture) + "\n");
}

TEST_F(DebianPackage, DescribesItselfInALineAndAtLength) {
    const std::string description = dpkg_deb("--field", "Description").out;
    const std::size_t first_line_end = description.find('\n');

    ASSERT_NE(first_line_end, std::string::npos);
    EXPECT_LE(first_line_end, 80U) << "the summary line is too long for a package list";
    EXPECT_NE(description.find("largest.o", first_line_end), std::string::npos);
}

// The relations of a Depends field, "libc6 (>= 2.36)" and the like.
std::vector<std::string> relations(const std::string& field) {
    std::vector<std::string> found;
    std::istringstream items(field);
    for (std::string item; std::getline(items, item, ',');) {
        const std::size_t first = item.find_first_not_of(" \n");
        const std::size_t last = item.find_last_not_of(" \n");
        if (first != std::string::npos) {
            found.push_back(item.substr(first, last - first + 1));
        }
    }
    return found;
}

// The package that a relation names: libc6 in "libc6 (>= 2.36)".
std::string package_of(const std::string& relation) {
    return relation.substr(0, relation.find(' '));
}

// The highest glibc version that `depends` asks for, as (major, minor); a
// field may name libc6 more than once.
std::pair<int, int> libc_version_needed(const std::string& depends) {
    const std::string libc = "libc6 (>= ";
    std::pair<int, int> needed{0, 0};
    for (std::size_t at = depends.find(libc); at != std::string::npos;
         at = depends.find(libc, at + 1)) {
        std::pair<int, int> version{0, 0};
        char dot = 0;
        std::istringstream(depends.substr(at + libc.size())) >> version.first >> dot >>
            version.second;
        needed = std::max(needed, version);
    }
    return needed;
}

// What dpkg-shlibdeps, run as a distribution's packaging runs it for the
// package's architecture, makes of the programs under `root`: its
// substitution line, with the architecture named in none of its relations.
Outcome shlibdeps(const fs::path& root, const fs::path& work) {
    // It wants a debian/control in its working folder, and reads nothing
    // of it that matters here.
    fs::create_directories(work / "debian");
    std::ofstream(work / "debian/control").close();
    std::vector<std::string> args{"-c",
                                  R"(cd "$1" && shift && exec env "$@")",
                                  "sh",
                                  work.string(),
                                  "DEB_HOST_ARCH=" + std::string(kDebianArchitecture),
                                  "dpkg-shlibdeps",
                                  "-O"};
    if (*kTargetLibraryDir != '\0') {
        args.push_back(std::string("-l") + kTargetLibraryDir);
    }
    args.insert(args.end(),
                {(root / "usr/bin/recip").string(), (root / "usr/bin/largest").string()});
    Outcome read = run_tool("sh", args);
    const std::string qualifier = ':' + std::string(kDebianArchitecture);
    for (std::size_t at = read.out.find(qualifier); at != std::string::npos;
         at = read.out.find(qualifier, at)) {
        read.out.erase(at, qualifier.size());
    }
    return read;
}

// Those of `needed` that the Depends field `depends` does not name, a
// higher version of the C library meeting a lower one.
std::vector<std::string> unmet(const std::vector<std::string>& needed, const std::string& depends) {
    const std::vector<std::string> named = relations(depends);
    std::vector<std::string> missing;
    for (const std::string& relation : needed) {
        const bool met = package_of(relation) == "libc6"
                             ? libc_version_needed(depends) >= libc_version_needed(relation)
                             : std::find(named.begin(), named.end(), relation) != named.end();
        if (!met) {
            missing.push_back(relation);
        }
    }
    return missing;
}

// Whatever dpkg-shlibdeps reads off the packaged programs stands in the
// package's Depends; the C library's version may be higher, for a need
// that comes with no symbol.
TEST_F(DebianPackage, DependsOnWhatDpkgShlibdepsReadsOffThePrograms) {
    if (!on_path("dpkg-shlibdeps")) {
        GTEST_SKIP() << "dpkg-shlibdeps not found; install the Debian package dpkg-dev";
    }
    if (*kDebianArchitecture == '\0') {
        GTEST_SKIP() << "this machine's Debian architecture is not known to the test";
    }
    const Outcome read = shlibdeps(root_, folder_ / "shlibdeps");
    const std::string substitution = "shlibs:Depends=";
    ASSERT_EQ(read.exit_status, 0) << read.err;
    ASSERT_EQ(read.out.rfind(substitution, 0), 0U) << read.out;

    const std::string field = dpkg_deb("--field", "Depends").out;
    EXPECT_EQ(unmet(relations(read.out.substr(substitution.size())), field),
              std::vector<std::string>{})
        << field;
}

// Each package once, or apt shows a field that says the same thing twice.
TEST_F(DebianPackage, NamesEachDependencyOnce) {
    const std::string field = dpkg_deb("--field", "Depends").out;
    std::multiset<std::string> named;
    for (const std::string& relation : relations(field)) {
        named.insert(package_of(relation));
    }
    for (const std::string& package : named) {
        EXPECT_EQ(named.count(package), 1U) << package << " in " << field;
    }
}

// Packed relative relocations (DT_RELR) need the loader of glibc 2.36 or
// newer, and an older one refuses to start the program; the version need
// comes with no symbol, so a dependency read off the symbols misses it.
TEST_F(DebianPackage, DependsOnAnyLoaderThatItsProgramsNeed) {
    const std::string depends = dpkg_deb("--field", "Depends").out;

    for (const char* program : {"usr/bin/recip", "usr/bin/largest"}) {
        const Elf elf = read_elf(root_ / program);
        if (std::count(elf.dynamic_tags.begin(), elf.dynamic_tags.end(), DT_RELR) != 0) {
            EXPECT_GE(libc_version_needed(depends), std::pair(2, 36)) << program << ": " << depends;
        }
    }
}

}  // namespace
