// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#ifndef TESTS_TESTED_BUILD_HPP
#define TESTS_TESTED_BUILD_HPP

#include <string>

// The build of the programs that the tests judge, as it wrote itself down
// in its tested-build.txt: the tests' own build's, or the one that the
// environment variable TESTED_BUILD names, such as a cross build's or
// another compiler's, so that the tests need not be built again for it.
struct TestedBuild {
    std::string recip;
    std::string largest;
    std::string largest_object;  // the delivered largest.o
    std::string linked_object;   // the object that largest is linked from
    std::string emulator;        // the words in front of each program; empty natively
    double time_factor = 1;      // how many times longer the emulator may take
    std::string cxx;             // the compiler, which links largest.o by hand
    std::string link_flags;      // what a link by hand needs besides, such as -stdlib=libc++
    std::string library;         // the C++ standard library: libstdc++ or libc++
    bool runtime_inside = true;  // the C++ runtime linked into the programs
    bool hardened = true;        // built with the project's hardening
    std::string nm;
    std::string readelf;
};

// Read once, on first use; a file that lacks a name or says what cannot
// be throws, so that no test judges a build it misread.
const TestedBuild& tested_build();

#endif
