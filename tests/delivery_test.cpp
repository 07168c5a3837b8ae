// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "elf.hpp"
#include "files.hpp"
#include "subprocess.hpp"

#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string kRecip = RECIP_PATH;
const std::string kLargest = LARGEST_PATH;
const std::string kLargestObject = LARGEST_OBJECT_PATH;
const std::string kNm = NM_PATH;
const std::string kCompiler = CXX_PATH;
// Empty but in sanitized builds, whose objects need the sanitizers' runtime.
constexpr const char* kSanitizerLinkFlag = SANITIZER_LINK_FLAG;
constexpr bool kSanitized = *kSanitizerLinkFlag != '\0';

struct Symbol {
    char type = '?';
    std::string size;  // in hex, as nm prints it
};

// The symbol table of `path`, by mangled name, as nm's portable format has it.
std::map<std::string, Symbol> symbols(const std::string& path) {
    const Outcome nm = run_tool(kNm, {"-P", path});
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

// The test programs are built by the same toolchain, for the same machine,
// as the files they look at: the deliverables must say what their own file
// says about the machine, its ELF class and byte order, and the loader.
const Elf& tests_own_file() {
    static const Elf self = read_elf("/proc/self/exe");
    return self;
}

struct Deliverable {
    const char* name;
    const std::string& path;
    unsigned type;
    bool interpreted;
};

void PrintTo(const Deliverable& d, std::ostream* out) { *out << d.name; }

class DeliverableTest : public testing::TestWithParam<Deliverable> {};

TEST_P(DeliverableTest, IsTheRightKindOfElfFileForTheTestsMachine) {
    const Deliverable& d = GetParam();
    const Elf& self = tests_own_file();

    const Elf elf = read_elf(d.path);

    EXPECT_EQ(elf.machine, self.machine);
    EXPECT_EQ(elf.elf_class, self.elf_class);
    EXPECT_EQ(elf.byte_order, self.byte_order);
    EXPECT_EQ(elf.type, d.type);
    EXPECT_EQ(elf.interpreter, d.interpreted ? self.interpreter : "");
}

// A PIE is an ET_DYN that the dynamic loader starts; a shared library is an
// ET_DYN without the PT_INTERP.
const std::array kDeliverables{
    Deliverable{"recip", kRecip, ET_DYN, true},
    Deliverable{"largest", kLargest, ET_DYN, true},
    Deliverable{"largest_o", kLargestObject, ET_REL, false},
};

INSTANTIATE_TEST_SUITE_P(Files, DeliverableTest, testing::ValuesIn(kDeliverables),
                         testing::PrintToStringParamName());

// A build's two programs, and whether its settings link the C++ runtime in.
struct Build {
    const char* name;
    std::string recip;
    std::string largest;
    bool runtime_linked_in;
};

void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

// This build, as configured; only the sanitizers, whose own runtimes
// expect it, bring the shared C++ runtime whatever the setting.
const Build kThisBuild{"this", kRecip, kLargest, STATIC_CXX_RUNTIME && !kSanitized};
// The scratch build, configured with none of the project's settings, so
// that a changed default shows.
const Build kPlainBuild{"plain", PLAIN_RECIP_PATH, PLAIN_LARGEST_PATH, true};

class ProgramsTest : public testing::TestWithParam<Build> {};

// With the runtime inside, the loader loads the C library alone, whichever
// compiler linked the programs: libc and the loader itself, and libm where
// the linker names it for the runtime's own code (on s390x, for the
// runtime's old long double functions).
TEST_P(ProgramsTest, NeedTheSharedCxxRuntimeOnlyWhereItIsNotLinkedIn) {
    const Build& build = GetParam();
    const std::string loader = std::filesystem::path(tests_own_file().interpreter).filename();
    const std::set<std::string> c_library{"libc.so.6", loader};
    for (const std::string& program : {build.recip, build.largest}) {
        const Elf elf = read_elf(program);
        std::set<std::string> needed(elf.needed.begin(), elf.needed.end());

        if (build.runtime_linked_in) {
            needed.erase("libm.so.6");
            EXPECT_EQ(needed, c_library) << program;
        } else {
            EXPECT_EQ(needed.count("libstdc++.so.6"), 1U) << program;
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
    for (const std::string& program : {build.recip, build.largest}) {
        const Elf elf = read_elf(program);

        EXPECT_EQ(std::count(elf.segments.begin(), elf.segments.end(), PT_GNU_RELRO), 1)
            << program << " has no read-only relocations";
        EXPECT_EQ(
            std::count(elf.dynamic_symbols.begin(), elf.dynamic_symbols.end(), "__stack_chk_fail"),
            1)
            << program << " is not stack protected";
    }
}

#if HARDENING
INSTANTIATE_TEST_SUITE_P(ThisBuild, HardenedProgramsTest, testing::Values(kThisBuild),
                         testing::PrintToStringParamName());
#endif
INSTANTIATE_TEST_SUITE_P(PlainBuild, HardenedProgramsTest, testing::Values(kPlainBuild),
                         testing::PrintToStringParamName());

// A build's largest.o.
struct Object {
    const char* name;
    std::string path;
};

void PrintTo(const Object& object, std::ostream* out) { *out << object.name; }

const Object kThisObject{"this", kLargestObject};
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

    EXPECT_NE(std::find(elf.sections.begin(), elf.sections.end(), ".text"), elf.sections.end());
    for (const std::string& section : elf.sections) {
        EXPECT_NE(section.rfind(".gnu.lto_", 0), 0U) << section;
    }
}

TEST_P(LargestObjectTest, DefinesMainAndMaxOfIntAndLeavesTheStreamsToTheLinker) {
    struct Expected {
        const char* shown;
        const char* mangled;
        char type;
    };
    const std::array expected{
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

    const Object& object = GetParam();
    const auto table = symbols(object.path);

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
    const auto table = symbols(object.path);
    const bool guarded = std::any_of(table.begin(), table.end(), [](const auto& symbol) {
        return symbol.first.rfind("__stack_chk_fail", 0) == 0 && symbol.second.type == 'U';
    });
    EXPECT_TRUE(guarded) << "main does not check its stack guard";

#if defined(__x86_64__) || defined(__i386__)
    constexpr std::uint32_t kBoth =
        GNU_PROPERTY_X86_FEATURE_1_IBT | GNU_PROPERTY_X86_FEATURE_1_SHSTK;
    EXPECT_EQ(read_elf(object.path).x86_features & kBoth, kBoth)
        << "no x86 feature note of IBT and SHSTK";
#endif
}

#if HARDENING
INSTANTIATE_TEST_SUITE_P(ThisBuild, HardenedObjectTest, testing::Values(kThisObject),
                         testing::PrintToStringParamName());
#endif
INSTANTIATE_TEST_SUITE_P(PlainBuild, HardenedObjectTest, testing::ValuesIn(kOtherObjects),
                         testing::PrintToStringParamName());

// Links largest.o by hand into `output`, as `c++ largest.o -o OUTPUT` with
// `more` in front: nothing else but the runtime a sanitized object needs.
Outcome link_by_hand(const std::string& output, std::vector<std::string> more = {}) {
    more.insert(more.end(), {kLargestObject, "-o", output});
    if (kSanitized) {
        more.emplace_back(kSanitizerLinkFlag);
    }
    return run_tool(kCompiler, more);
}

// Only position-independent code links into a shared object; code made
// for an executable alone reaches the streams in ways that one cannot.
TEST(LargestObject, LinksIntoASharedObject) {
    const std::filesystem::path folder = make_temp_folder("shared");

    const Outcome link = link_by_hand((folder / "largest.so").string(), {"-shared"});

    std::filesystem::remove_all(folder);
    EXPECT_EQ(link.exit_status, 0) << link.err;
}

// Where the code of `linked` differs from the object's, outside the bytes
// that the object's relocations leave to the linker; empty if nowhere.
std::string code_difference(const Code& object, const Code& linked) {
    if (object.bytes.size() != linked.bytes.size()) {
        return "sizes " + std::to_string(object.bytes.size()) + " and " +
               std::to_string(linked.bytes.size());
    }
    for (std::size_t i = 0; i < object.bytes.size(); ++i) {
        if (!object.relocated[i] && object.bytes[i] != linked.bytes[i]) {
            return "byte " + std::to_string(i);
        }
    }
    return "";
}

// The same source compiled apart, even with the same flags, need not give
// the same code.
TEST(LargestProgram, IsLinkedFromTheDeliveredObject) {
    EXPECT_EQ(
        code_difference(function_code(kLargestObject, "main"), function_code(kLargest, "main")),
        "");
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

TEST_F(HandLinkedLargest, IsAPieHoldingTheObjectsMain) {
    const Elf elf = read_elf(program_);

    EXPECT_EQ(elf.type, unsigned{ET_DYN});
    EXPECT_FALSE(elf.interpreter.empty());
    EXPECT_EQ(
        code_difference(function_code(kLargestObject, "main"), function_code(program_, "main")),
        "");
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
