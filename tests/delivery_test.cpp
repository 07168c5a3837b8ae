// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "files.hpp"
#include "subprocess.hpp"
#include "tested_build.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The build judged, which need not be the tests' own: its files, and the
// tools of its own toolchain, which read and link them.
const TestedBuild& kTested = tested_build();
const std::string kRecip = kTested.recip;
const std::string kLargest = kTested.largest;
const std::string kLargestObject = kTested.largest_object;
const std::string kNm = kTested.nm;
const std::string kReadelf = kTested.readelf;
const std::string kCompiler = kTested.cxx;

struct Symbol {
    char type = '?';
    std::string size;  // in hex, as nm prints it
};

// The symbol table of `path`, by mangled name, as nm's portable format has
// it: each line starts with the name and its type, whatever the machine
// adds after them.  `more` picks another table: {"-D"} the dynamic one,
// whose names carry their version after an '@'.
std::map<std::string, Symbol> symbols(const std::string& path, std::vector<std::string> more = {}) {
    more.insert(more.end(), {"-P", path});
    const Outcome nm = run_tool(kNm, more);
    if (nm.exit_status != 0) {
        throw std::runtime_error("nm failed on " + path + ": " + nm.err);
    }
    std::map<std::string, Symbol> table;
    std::istringstream lines(nm.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        std::string value;
        Symbol symbol;
        words >> name >> symbol.type >> value >> symbol.size;
        table[name] = symbol;
    }
    return table;
}

// What readelf says of an ELF file, in its own words ("ELF32", "big
// endian", "AArch64"), so that a failure shows what it saw.  Host binutils
// read the files of every machine.
struct Elf {
    std::string elf_class;
    std::string byte_order;
    std::string type;  // EXEC, DYN or REL
    std::string machine;
    std::string interpreter;                // the loader that a program names; empty for none
    std::set<std::string> segments;         // GNU_RELRO and the like
    std::set<std::string> needed;           // the shared libraries named
    std::set<std::string> dynamic_symbols;  // without their versions
    std::set<std::string> sections;
    std::string x86_features;  // as the GNU property note says them
};

std::string readelf(const std::string& option, const std::string& path) {
    const Outcome read = run_tool(kReadelf, {"-W", option, path});
    if (read.exit_status != 0 || !read.err.empty()) {
        throw std::runtime_error("readelf " + option + " failed on " + path + ": " + read.err);
    }
    return read.out;
}

// The text after `key` on the line that holds it, up to `end`.
std::string after(const std::string& text, const std::string& key, char end = '\n') {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t from = text.find_first_not_of(' ', at + key.size());
    return from == std::string::npos ? "" : text.substr(from, text.find(end, from) - from);
}

// The names of the sections that `readelf -S` lists, each on a line
// "  [Nr] Name Type ...", Nr padded with blanks; section 0 has no name,
// and the table's heading has "Nr" itself.
std::set<std::string> section_names(const std::string& table) {
    std::set<std::string> names;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t open = line.find('[');
        const std::size_t close = line.find(']');
        if (open != line.find_first_not_of(' ') || close == std::string::npos) {
            continue;
        }
        std::istringstream number(line.substr(open + 1, close - open - 1));
        std::istringstream rest(line.substr(close + 1));
        unsigned index = 0;
        std::string name;
        if (number >> index && index != 0 && rest >> name) {
            names.insert(name);
        }
    }
    return names;
}

// The types of the segments that `readelf -l` lists, each on a line that
// starts with the type and then its offset in hex.
std::set<std::string> segment_types(const std::string& headers) {
    std::set<std::string> types;
    std::istringstream lines(headers);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string type;
        std::string offset;
        if (words >> type >> offset && offset.rfind("0x", 0) == 0) {
            types.insert(type);
        }
    }
    return types;
}

Elf read_elf(const std::string& path) {
    Elf elf;
    const std::string header = readelf("-h", path);
    elf.elf_class = after(header, "Class:");
    elf.byte_order = after(header, "Data:");
    elf.byte_order = elf.byte_order.substr(elf.byte_order.find(", ") + 2);
    elf.type = after(header, "Type:", ' ');
    elf.machine = after(header, "Machine:");
    if (elf.elf_class.empty() || elf.byte_order.empty() || elf.type.empty() ||
        elf.machine.empty()) {
        throw std::runtime_error("readelf -h shows no ELF header of " + path + ":\n" + header);
    }
    if (elf.type == "REL") {
        // An object has no program headers and no dynamic section.
        elf.sections = section_names(readelf("-S", path));
        elf.x86_features = after(readelf("-n", path), "x86 feature:");
        return elf;
    }
    const std::string program_headers = readelf("-l", path);
    elf.interpreter = after(program_headers, "[Requesting program interpreter:", ']');
    elf.segments = segment_types(program_headers);
    if (elf.segments.empty()) {
        throw std::runtime_error("readelf -l shows no segments of " + path + ":\n" +
                                 program_headers);
    }
    std::istringstream lines(readelf("-d", path));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("(NEEDED)") != std::string::npos) {
            elf.needed.insert(after(line, "Shared library: [", ']'));
        }
    }
    for (const auto& symbol : symbols(path, {"-D"})) {
        elf.dynamic_symbols.insert(symbol.first.substr(0, symbol.first.find('@')));
    }
    return elf;
}

// The words that the build says a link by hand needs besides the object:
// its choice of standard library and the runtime a sanitized object needs.
std::vector<std::string> link_flags() {
    std::vector<std::string> words;
    std::istringstream flags(kTested.link_flags);
    for (std::string flag; flags >> flag;) {
        words.push_back(flag);
    }
    return words;
}

// A program that the build's own compiler makes of nothing but an empty
// main, with the build's flags for a link by hand: the deliverables must
// say what it says about the machine, its ELF class and byte order, and the
// loader.  So the machine is the build's, which may be another than the
// tests' own.
const Elf& toolchains_own_program() {
    static const Elf own = [] {
        const std::filesystem::path folder = make_temp_folder("own");
        const std::string source = (folder / "empty.cpp").string();
        std::ofstream(source) << "int main() { return 0; }\n";
        std::vector<std::string> args = link_flags();
        args.insert(args.end(), {source, "-o", (folder / "empty").string()});
        const Outcome made = run_tool(kCompiler, args);
        if (made.exit_status != 0) {
            std::filesystem::remove_all(folder);
            throw std::runtime_error(kCompiler + " cannot make an empty program: " + made.err);
        }
        Elf elf = read_elf((folder / "empty").string());
        std::filesystem::remove_all(folder);
        return elf;
    }();
    return own;
}

struct Deliverable {
    const char* name;
    const std::string& path;
    const char* type;
    bool interpreted;
};

void PrintTo(const Deliverable& d, std::ostream* out) { *out << d.name; }

class DeliverableTest : public testing::TestWithParam<Deliverable> {};

TEST_P(DeliverableTest, IsTheRightKindOfElfFileForTheTestsMachine) {
    const Deliverable& d = GetParam();
    const Elf& self = toolchains_own_program();

    const Elf elf = read_elf(d.path);

    EXPECT_EQ(elf.machine, self.machine);
    EXPECT_EQ(elf.elf_class, self.elf_class);
    EXPECT_EQ(elf.byte_order, self.byte_order);
    EXPECT_EQ(elf.type, d.type);
    EXPECT_EQ(elf.interpreter, d.interpreted ? self.interpreter : "");
}

// A PIE is a DYN file that the dynamic loader starts; a shared library is a
// DYN file that names no loader.
const std::array kDeliverables{
    Deliverable{"recip", kRecip, "DYN", true},
    Deliverable{"largest", kLargest, "DYN", true},
    Deliverable{"largest_o", kLargestObject, "REL", false},
};

INSTANTIATE_TEST_SUITE_P(Files, DeliverableTest, testing::ValuesIn(kDeliverables),
                         testing::PrintToStringParamName());

// Links largest.o by hand into `output`, as `c++ largest.o -o OUTPUT` with
// `more` in front: nothing else but the build's link_flags().
Outcome link_by_hand(const std::string& output, std::vector<std::string> more = {}) {
    const std::vector<std::string> flags = link_flags();
    more.insert(more.end(), flags.begin(), flags.end());
    more.insert(more.end(), {kLargestObject, "-o", output});
    return run_tool(kCompiler, more);
}

// A build's two programs, whether its settings link the C++ runtime in,
// and whether they ask for the project's hardening.
struct Build {
    const char* name;
    std::string recip;
    std::string largest;
    bool runtime_linked_in;
    bool hardened;
};

void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

// The build judged, as it says it was configured.
const Build kThisBuild{"this", kRecip, kLargest, kTested.runtime_inside, kTested.hardened};
// The scratch build, configured with none of the project's settings, so
// that a changed default shows.
const Build kPlainBuild{"plain", PLAIN_RECIP_PATH, PLAIN_LARGEST_PATH, true, true};

class ProgramsTest : public testing::TestWithParam<Build> {};

// The libraries that largest.o needs linked by hand with `more`, as this
// machine's linker decides, and without the libraries that nothing in the
// link uses, which clang++ names unasked.
std::set<std::string> needed_by_hand(const std::vector<std::string>& more) {
    const std::filesystem::path folder = make_temp_folder("runtime");
    const std::string program = (folder / "largest").string();
    std::vector<std::string> flags = more;
    flags.emplace_back("-Wl,--as-needed");
    const Outcome link = link_by_hand(program, flags);
    if (link.exit_status != 0) {
        std::filesystem::remove_all(folder);
        throw std::runtime_error("largest.o does not link by hand: " + link.err);
    }
    std::set<std::string> libraries = read_elf(program).needed;
    std::filesystem::remove_all(folder);
    return libraries;
}

// The libraries that a program needs with the C++ runtime linked in:
// largest.o linked by hand with the runtime inside.  That is the C library
// and its loader; where the runtime's own code calls into libm, as s390x's
// and ppc64el's long double code does, libm too, even where that code is
// later dropped as unused.
const std::set<std::string>& needed_with_the_runtime_inside() {
    static const std::set<std::string> needed =
        needed_by_hand({"-static-libstdc++", "-static-libgcc"});
    return needed;
}

// The shared C++ runtime's own libraries, whichever standard library the
// build chose: those that largest.o needs linked by hand as the compiler
// links it by default, but not with the runtime inside, such as
// libstdc++.so.6, or libc++.so.1 and libc++abi.so.1.
const std::set<std::string>& shared_runtime() {
    static const std::set<std::string> runtime = [] {
        std::set<std::string> libraries = needed_by_hand({});
        for (const std::string& library : needed_with_the_runtime_inside()) {
            libraries.erase(library);
        }
        // Else the compiler ignored the request to link the runtime in,
        // and programs that carry the shared runtime would pass.
        if (libraries.empty()) {
            throw std::runtime_error(
                "linked by hand with the runtime inside, largest.o needs the same libraries");
        }
        return libraries;
    }();
    return runtime;
}

// Linked in, the runtime brings no library of its own, and the programs
// need what a link of their code with the runtime inside needs; otherwise
// they need the shared runtime.
TEST_P(ProgramsTest, NeedTheSharedCxxRuntimeOnlyWhereItIsNotLinkedIn) {
    const Build& build = GetParam();
    for (const std::string& program : {build.recip, build.largest}) {
        const std::set<std::string> needed = read_elf(program).needed;

        if (build.runtime_linked_in) {
            EXPECT_EQ(needed, needed_with_the_runtime_inside()) << program;
        } else {
            for (const std::string& library : shared_runtime()) {
                EXPECT_EQ(needed.count(library), 1U) << program << " does not need " << library;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ThisBuild, ProgramsTest, testing::Values(kThisBuild),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(PlainBuild, ProgramsTest, testing::Values(kPlainBuild),
                         testing::PrintToStringParamName());

// What the project's hardening gives any build, plain or not: each function
// with a buffer or a local whose address is taken checks its stack guard on
// return, and calls the failure routine when it finds it overwritten; the
// loader makes the relocated data read-only once it is done with it.
// Without it, the compiler's own defaults decide, and nothing is asked.
class HardenedProgramsTest : public testing::TestWithParam<Build> {};

TEST_P(HardenedProgramsTest, AreStackProtectedWithReadOnlyRelocations) {
    const Build& build = GetParam();
    if (!build.hardened) {
        GTEST_SKIP() << "built without the project's hardening (HARDENING=OFF)";
    }
    for (const std::string& program : {build.recip, build.largest}) {
        const Elf elf = read_elf(program);

        EXPECT_EQ(elf.segments.count("GNU_RELRO"), 1U)
            << program << " has no read-only relocations";
        EXPECT_EQ(elf.dynamic_symbols.count("__stack_chk_fail"), 1U)
            << program << " is not stack protected";
    }
}

INSTANTIATE_TEST_SUITE_P(ThisBuild, HardenedProgramsTest, testing::Values(kThisBuild),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(PlainBuild, HardenedProgramsTest, testing::Values(kPlainBuild),
                         testing::PrintToStringParamName());

// A build's largest.o, and whether its build asks for the project's
// hardening.
struct Object {
    const char* name;
    std::string path;
    bool hardened = true;
};

void PrintTo(const Object& object, std::ostream* out) { *out << object.name; }

const Object kThisObject{"this", kLargestObject, kTested.hardened};
// The scratch build's, with none of the project's settings, and the same
// sources compiled by themselves in the other build types: without
// inlining, an optimising one would inline std::max and drop it.  The
// distributor's has no build type and -O2 in CXXFLAGS, as debhelper gives.
const std::array kOtherObjects{
    Object{"plain", PLAIN_OBJECT_PATH},
    Object{"RelWithDebInfo", OTHER_OBJECTS_FOLDER "/RelWithDebInfo.o"},
    Object{"MinSizeRel", OTHER_OBJECTS_FOLDER "/MinSizeRel.o"},
    Object{"distributor", OTHER_OBJECTS_FOLDER "/None.o"},
};

class LargestObjectTest : public testing::TestWithParam<Object> {};

TEST_P(LargestObjectTest, HoldsMachineCodeRatherThanLtoBytecode) {
    const Object& object = GetParam();
    const Elf elf = read_elf(object.path);

    EXPECT_EQ(elf.sections.count(".text"), 1U);
    for (const std::string& section : elf.sections) {
        EXPECT_NE(section.rfind(".gnu.lto_", 0), 0U) << section;
    }
}

// `mangled` without the version tags that libc++ gives the names of its
// inline functions, an ABI tag of "ne" or "v" and digits (B8ne190100 from
// libc++ 18 on, B7v160006 before), so that a name is the same with the
// libc++ of every Debian release.  Other ABI tags, such as libstdc++'s
// B5cxx11, stay.
std::string without_version_tags(const std::string& mangled) {
    std::string name;
    std::size_t at = 0;
    while (at < mangled.size()) {
        std::size_t digits = at + 1;
        while (digits < mangled.size() &&
               std::isdigit(static_cast<unsigned char>(mangled[digits])) != 0) {
            ++digits;
        }
        if (mangled[at] == 'B' && digits > at + 1) {
            const std::size_t length = std::stoul(mangled.substr(at + 1, digits - at - 1));
            const std::string tag = mangled.substr(digits, length);
            std::size_t letters = 0;
            if (tag.rfind("ne", 0) == 0) {
                letters = 2;
            } else if (tag.rfind('v', 0) == 0) {
                letters = 1;
            }
            if (letters > 0 && tag.size() == length && tag.size() > letters &&
                tag.find_first_not_of("0123456789", letters) == std::string::npos) {
                at = digits + length;
                continue;
            }
        }
        name += mangled[at];
        ++at;
    }
    return name;
}

TEST(VersionTags, AreLeftOutOfLibcxxNamesAlone) {
    EXPECT_EQ(without_version_tags("_ZNSt3__13maxB8ne190100IiEERKT_S3_S3_"),
              "_ZNSt3__13maxIiEERKT_S3_S3_");
    EXPECT_EQ(without_version_tags("_ZNSt3__14endlB7v160006IcNS_11char_traitsIcEEEERNS_13basic_"
                                   "ostreamIT_T0_EES7_"),
              "_ZNSt3__14endlIcNS_11char_traitsIcEEEERNS_13basic_ostreamIT_T0_EES7_");
    for (const char* kept : {"_ZNKSt7__cxx1112basic_stringB5cxx11IcE4sizeEv", "_ZN4FooB3barE",
                             "_ZSt3maxIiERKT_S2_S2_"}) {
        EXPECT_EQ(without_version_tags(kept), kept);
    }
}

TEST_P(LargestObjectTest, DefinesMainAndMaxOfIntAndLeavesTheStreamsToTheLinker) {
    struct Expected {
        const char* shown;
        const char* mangled;
        char type;
    };
    // As the build's standard library names them: libc++ keeps its names in
    // an inline namespace of its own, std::__1, and defines the manipulator
    // and std::endl in its headers, where libstdc++ leaves them to its
    // library.
    const std::array libcxx{
        Expected{"main", "main", 'T'},
        Expected{"std::max<int>", "_ZNSt3__13maxIiEERKT_S3_S3_", 'W'},
        Expected{"std::cin", "_ZNSt3__13cinE", 'U'},
        Expected{"std::cout", "_ZNSt3__14coutE", 'U'},
        Expected{"std::istream::operator>>(int&)",
                 "_ZNSt3__113basic_istreamIcNS_11char_traitsIcEEErsERi", 'U'},
        Expected{"std::ostream::operator<<(int)",
                 "_ZNSt3__113basic_ostreamIcNS_11char_traitsIcEEElsEi", 'U'},
        Expected{"std::ostream::operator<<(manipulator)",
                 "_ZNSt3__113basic_ostreamIcNS_11char_traitsIcEEElsEPFRS3_S4_E", 'W'},
        Expected{"std::endl<char>",
                 "_ZNSt3__14endlIcNS_11char_traitsIcEEEERNS_13basic_ostreamIT_T0_EES7_", 'W'},
    };
    const std::array libstdcxx{
        Expected{"main", "main", 'T'},
        Expected{"std::max<int>", "_ZSt3maxIiERKT_S2_S2_", 'W'},
        Expected{"std::cin", "_ZSt3cin", 'U'},
        Expected{"std::cout", "_ZSt4cout", 'U'},
        Expected{"std::istream::operator>>(int&)", "_ZNSirsERi", 'U'},
        Expected{"std::ostream::operator<<(int)", "_ZNSolsEi", 'U'},
        Expected{"std::ostream::operator<<(manipulator)", "_ZNSolsEPFRSoS_E", 'U'},
        Expected{"std::endl<char>", "_ZSt4endlIcSt11char_traitsIcEERSt13basic_ostreamIT_T0_ES6_",
                 'U'},
    };
    const auto& expected = kTested.library == "libc++" ? libcxx : libstdcxx;

    const Object& object = GetParam();
    std::map<std::string, Symbol> table;
    for (const auto& [name, symbol] : symbols(object.path)) {
        table[without_version_tags(name)] = symbol;
    }

    for (const Expected& symbol : expected) {
        const auto found = table.find(symbol.mangled);
        if (found == table.end()) {
            ADD_FAILURE() << symbol.shown << " is missing";
            continue;
        }
        EXPECT_EQ(found->second.type, symbol.type) << symbol.shown;
        if (symbol.type != 'U') {
            EXPECT_NE(found->second.size.find_first_not_of('0'), std::string::npos)
                << symbol.shown << " holds no code";
        }
    }
}

// Linked by hand, largest.o must not clash with the caller's own code: the
// only global symbols it defines are main, the standard library's own
// inline functions, std::max<int> among them, which are weak and so merge
// with every other copy, and the compiler's own helpers, whose names no
// program can define (reserved ones, such as i386's __x86.get_pc_thunk.bx,
// or no identifier at all, such as DW.ref.__gxx_personality_v0).  What the
// program's code shares with recip has no name outside the object.
TEST_P(LargestObjectTest, DefinesNoGlobalSymbolOfItsOwnButMain) {
    const auto of_the_standard_library = [](const std::string& name) {
        const std::array prefixes{"_ZSt", "_ZNSt", "_ZNKSt", "_ZN9__gnu_cxx", "_ZNK9__gnu_cxx"};
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](const char* prefix) { return name.rfind(prefix, 0) == 0; });
    };
    const auto of_the_compiler = [](const std::string& name) {
        const bool mangled = name.rfind("_Z", 0) == 0;
        const bool reserved =
            name.rfind("__", 0) == 0 || (name.size() > 1 && name[0] == '_' &&
                                         std::isupper(static_cast<unsigned char>(name[1])) != 0);
        return !mangled && (reserved || name.find('.') != std::string::npos);
    };
    const Object& object = GetParam();
    for (const auto& [name, symbol] : symbols(object.path)) {
        // Lower-case types are local, U and w undefined.
        if (std::islower(static_cast<unsigned char>(symbol.type)) != 0 || symbol.type == 'U' ||
            name == "main" || of_the_compiler(name)) {
            continue;
        }
        EXPECT_TRUE(of_the_standard_library(name) && (symbol.type == 'W' || symbol.type == 'V'))
            << name << " is a global symbol of type " << symbol.type;
    }
}

INSTANTIATE_TEST_SUITE_P(ThisBuild, LargestObjectTest, testing::Values(kThisObject),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(PlainBuild, LargestObjectTest, testing::ValuesIn(kOtherObjects),
                         testing::PrintToStringParamName());

// The programs' hardening is compiled into largest.o too: main reads into
// locals whose addresses it passes on, so it checks its stack guard; on
// x86, whose compilers take -fcf-protection, its code is marked for
// indirect branch tracking and the shadow stack.
class HardenedObjectTest : public testing::TestWithParam<Object> {};

TEST_P(HardenedObjectTest, IsStackProtectedAndMarkedForControlFlowProtectionOnX86) {
    const Object& object = GetParam();
    if (!object.hardened) {
        GTEST_SKIP() << "built without the project's hardening (HARDENING=OFF)";
    }
    const auto table = symbols(object.path);
    const bool guarded = std::any_of(table.begin(), table.end(), [](const auto& symbol) {
        return symbol.first.rfind("__stack_chk_fail", 0) == 0 && symbol.second.type == 'U';
    });
    EXPECT_TRUE(guarded) << "main does not check its stack guard";

    const Elf elf = read_elf(object.path);
    if (elf.machine == "Advanced Micro Devices X86-64" || elf.machine == "Intel 80386") {
        EXPECT_EQ(elf.x86_features, "IBT, SHSTK");
    }
}

INSTANTIATE_TEST_SUITE_P(ThisBuild, HardenedObjectTest, testing::Values(kThisObject),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(PlainBuild, HardenedObjectTest, testing::ValuesIn(kOtherObjects),
                         testing::PrintToStringParamName());

// Only position-independent code links into a shared object; code made
// for an executable alone reaches the streams in ways that one cannot.
TEST(LargestObject, LinksIntoASharedObject) {
    const std::filesystem::path folder = make_temp_folder("shared");

    const Outcome link = link_by_hand((folder / "largest.so").string(), {"-shared"});

    std::filesystem::remove_all(folder);
    EXPECT_EQ(link.exit_status, 0) << link.err;
}

// largest is linked from this very object: the build copies it to
// largest.o.  (.ci/examples relinks it with the build's flags and compares
// the program it gets with largest, byte for byte.)
TEST(LargestObject, IsTheObjectThatLargestIsLinkedFrom) {
    EXPECT_TRUE(contents(kLargestObject) == contents(kTested.linked_object));
}

// Links largest.o the way a user would, `c++ largest.o -o largest` and
// nothing more, once for the suite and in a folder of its own.
class HandLinkedLargest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = make_temp_folder("largest");
        program_ = (folder_ / "largest").string();
        link_ = link_by_hand(program_);
    }

    static void TearDownTestSuite() {
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    void SetUp() override { ASSERT_EQ(link_.exit_status, 0) << link_.err; }

    static inline std::filesystem::path folder_;
    static inline std::string program_;
    static inline Outcome link_;
};

TEST_F(HandLinkedLargest, IsAPie) {
    const Elf elf = read_elf(program_);

    EXPECT_EQ(elf.type, "DYN");
    EXPECT_EQ(elf.interpreter, toolchains_own_program().interpreter);
}

TEST_F(HandLinkedLargest, AnswersLikeTheDeliveredProgram) {
    for (const char* input :
         {"1 2 3\n", "3 1 2\n", "-1 -2 -3\n", "7 8 x\n", "1 2 2147483648\n", ""}) {
        const Outcome by_hand = run(program_, input);
        const Outcome delivered = run(kLargest, input);
        EXPECT_EQ(by_hand.out, delivered.out) << "input: " << testing::PrintToString(input);
        EXPECT_EQ(by_hand.err, "");
        EXPECT_EQ(by_hand.exit_status, 0);
    }
}

}  // namespace
