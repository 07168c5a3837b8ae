// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#ifndef TESTS_ELF_HPP
#define TESTS_ELF_HPP

#include "files.hpp"

#include <elf.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// What the ELF headers of a file say about it.
struct Elf {
    unsigned type = ET_NONE;
    unsigned machine = EM_NONE;
    bool interpreted = false;        // has a PT_INTERP: started by the dynamic loader
    std::vector<unsigned> segments;  // their types (PT_*), in order
    std::vector<std::string> sections;
    std::vector<std::string> needed;           // the shared libraries it names (DT_NEEDED)
    std::vector<Elf64_Sxword> dynamic_tags;    // DT_* of every dynamic entry, in order
    std::vector<std::string> dynamic_symbols;  // names in .dynsym, defined or not
};

template <typename T> T read_at(const std::string& bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) {
        throw std::runtime_error("ELF file cut short");
    }
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The headers of the ELF file at `path`; throws if it is none or is cut short.
inline Elf read_elf(const std::string& path) {
    const std::string bytes = contents(path);
    if (bytes.compare(0, SELFMAG, ELFMAG) != 0 || bytes.size() <= EI_CLASS ||
        bytes[EI_CLASS] != ELFCLASS64) {
        throw std::runtime_error(path + " is not a 64-bit ELF file");
    }
    const auto header = read_at<Elf64_Ehdr>(bytes, 0);
    Elf elf;
    elf.type = header.e_type;
    elf.machine = header.e_machine;
    const auto segment_at = [&](std::size_t i) {
        return read_at<Elf64_Phdr>(bytes, header.e_phoff + (i * header.e_phentsize));
    };
    const auto section_at = [&](std::size_t i) {
        return read_at<Elf64_Shdr>(bytes, header.e_shoff + (i * header.e_shentsize));
    };
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        elf.segments.push_back(segment_at(i).p_type);
    }
    elf.interpreted =
        std::find(elf.segments.begin(), elf.segments.end(), PT_INTERP) != elf.segments.end();
    // A NUL-terminated name at `offset` in the string table `strings`.
    const auto name_in = [&](const Elf64_Shdr& strings, std::size_t offset) {
        const std::size_t start = strings.sh_offset + offset;
        if (start >= bytes.size()) {
            throw std::runtime_error("ELF name out of the file");
        }
        return std::string(bytes.c_str() + start);
    };
    const auto names = section_at(header.e_shstrndx);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const auto section = section_at(i);
        elf.sections.push_back(name_in(names, section.sh_name));
        if (section.sh_type == SHT_DYNAMIC) {
            const auto strings = section_at(section.sh_link);
            for (std::size_t at = section.sh_offset; at < section.sh_offset + section.sh_size;
                 at += sizeof(Elf64_Dyn)) {
                const auto entry = read_at<Elf64_Dyn>(bytes, at);
                elf.dynamic_tags.push_back(entry.d_tag);
                if (entry.d_tag == DT_NEEDED) {
                    elf.needed.push_back(name_in(strings, entry.d_un.d_val));
                }
            }
        }
        if (section.sh_type == SHT_DYNSYM) {
            const auto strings = section_at(section.sh_link);
            for (std::size_t at = section.sh_offset; at < section.sh_offset + section.sh_size;
                 at += sizeof(Elf64_Sym)) {
                elf.dynamic_symbols.push_back(
                    name_in(strings, read_at<Elf64_Sym>(bytes, at).st_name));
            }
        }
    }
    return elf;
}

#endif
