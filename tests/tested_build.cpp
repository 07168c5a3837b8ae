// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#include "tested_build.hpp"

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// Collects the file's name=value lines in a map first, so their order is free and names not asked
// for below are ignored.
TestedBuild read_tested_build() {
    const char* named = std::getenv("TESTED_BUILD");
    // An empty TESTED_BUILD counts as unset and falls back to the default path.
    const std::string path = named != nullptr && *named != '\0' ? named : TESTED_BUILD_DEFAULT;
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read the tested build's file " + path);
    }
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(file, line);) {
        // Only the first '=' splits, so "link_flags=-stdlib=libc++" keeps "-stdlib=libc++" whole.
        // Lines without one are skipped, and a repeated name keeps its last value.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    // Only an absent name throws: "emulator=" is found and gives an empty string.
    const auto text = [&](const std::string& name) {
        const auto found = values.find(name);
        if (found == values.end()) {
            throw std::runtime_error(path + " says nothing of " + name);
        }
        return found->second;
    };
    const auto flag = [&](const std::string& name) {
        const std::string value = text(name);
        if (value != "0" && value != "1") {
            throw std::runtime_error(path + ": " + name + " is neither 0 nor 1: " + value);
        }
        return value == "1";
    };
    TestedBuild build;
    build.recip = text("recip");
    build.largest = text("largest");
    build.largest_object = text("largest_object");
    build.linked_object = text("linked_object");
    build.emulator = text("emulator");
    const std::string factor = text("time_factor");
    char* end = nullptr;
    build.time_factor = std::strtod(factor.c_str(), &end);
    // An empty factor leaves end at the start, and "2x" stops it at the x. Negating the comparison
    // also rejects NaN, which "<= 0" would let through.
    if (end == factor.c_str() || *end != '\0' || !(build.time_factor > 0)) {
        throw std::runtime_error(path + ": time_factor is not a positive number: " + factor);
    }
    build.cxx = text("cxx");
    build.link_flags = text("link_flags");
    build.library = text("library");
    if (build.library != "libstdc++" && build.library != "libc++") {
        throw std::runtime_error(path +
                                 ": no C++ standard library the tests know: " + build.library);
    }
    build.runtime_inside = flag("runtime_inside");
    build.hardened = flag("hardened");
    build.nm = text("nm");
    build.readelf = text("readelf");
    return build;
}

}  // namespace

const TestedBuild& tested_build() {
    // If the read throws, build stays uninitialised and the next call reads again; after a
    // success, later changes to the environment or file go unseen.
    static const TestedBuild build = read_tested_build();
    return build;
}
