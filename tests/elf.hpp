// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#ifndef TESTS_ELF_HPP
#define TESTS_ELF_HPP

#include "files.hpp"

#include <elf.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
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

// The bytes of a 64-bit ELF file, with its file header read; throws if it is
// none or is cut short.
class ElfFile {
  public:
    explicit ElfFile(const std::string& path) : bytes_(contents(path)) {
        if (bytes_.compare(0, SELFMAG, ELFMAG) != 0 || bytes_.size() <= EI_CLASS ||
            bytes_[EI_CLASS] != ELFCLASS64) {
            throw std::runtime_error(path + " is not a 64-bit ELF file");
        }
        header = at<Elf64_Ehdr>(0);
    }

    template <typename T> [[nodiscard]] T at(std::size_t offset) const {
        require(offset, sizeof(T));
        T value{};
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }
    // The entries of a table section, such as .dynamic or .symtab.
    template <typename T> [[nodiscard]] std::vector<T> entries(const Elf64_Shdr& table) const {
        const std::size_t count = table.sh_size / sizeof(T);
        std::vector<T> found;
        found.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            found.push_back(at<T>(table.sh_offset + (i * sizeof(T))));
        }
        return found;
    }
    [[nodiscard]] Elf64_Phdr segment(std::size_t i) const {
        return at<Elf64_Phdr>(header.e_phoff + (i * header.e_phentsize));
    }
    [[nodiscard]] Elf64_Shdr section(std::size_t i) const {
        return at<Elf64_Shdr>(header.e_shoff + (i * header.e_shentsize));
    }
    // A NUL-terminated name at `offset` in the string table `strings`.
    [[nodiscard]] std::string name_in(const Elf64_Shdr& strings, std::size_t offset) const {
        const std::size_t start = strings.sh_offset + offset;
        if (start >= bytes_.size()) {
            throw std::runtime_error("ELF name out of the file");
        }
        return {bytes_.c_str() + start};
    }
    [[nodiscard]] std::string bytes(std::size_t offset, std::size_t count) const {
        require(offset, count);
        return bytes_.substr(offset, count);
    }

    Elf64_Ehdr header{};

  private:
    // Throws unless the file holds `count` bytes from `offset`.
    void require(std::size_t offset, std::size_t count) const {
        if (offset > bytes_.size() || bytes_.size() - offset < count) {
            throw std::runtime_error("ELF file cut short");
        }
    }

    std::string bytes_;
};

// The headers of the ELF file at `path`.
inline Elf read_elf(const std::string& path) {
    const ElfFile file(path);
    Elf elf;
    elf.type = file.header.e_type;
    elf.machine = file.header.e_machine;
    for (std::size_t i = 0; i < file.header.e_phnum; ++i) {
        elf.segments.push_back(file.segment(i).p_type);
    }
    elf.interpreted =
        std::find(elf.segments.begin(), elf.segments.end(), PT_INTERP) != elf.segments.end();
    const auto names = file.section(file.header.e_shstrndx);
    for (std::size_t i = 0; i < file.header.e_shnum; ++i) {
        const auto section = file.section(i);
        elf.sections.push_back(file.name_in(names, section.sh_name));
        if (section.sh_type == SHT_DYNAMIC) {
            const auto strings = file.section(section.sh_link);
            for (const auto& entry : file.entries<Elf64_Dyn>(section)) {
                elf.dynamic_tags.push_back(entry.d_tag);
                if (entry.d_tag == DT_NEEDED) {
                    elf.needed.push_back(file.name_in(strings, entry.d_un.d_val));
                }
            }
        }
        if (section.sh_type == SHT_DYNSYM) {
            const auto strings = file.section(section.sh_link);
            for (const auto& symbol : file.entries<Elf64_Sym>(section)) {
                elf.dynamic_symbols.push_back(file.name_in(strings, symbol.st_name));
            }
        }
    }
    return elf;
}

// The machine code of a function, and which of its bytes a relocation
// leaves to the linker.
struct Code {
    std::string bytes;
    std::vector<bool> relocated;  // one per byte; all false once linked
};

// How many bytes before and from a relocation's offset the linker may
// write.  Besides the field itself, a load through the GOT may be relaxed
// to a direct one, which rewrites the instruction's prefix, opcode and
// ModRM bytes.
inline std::pair<std::size_t, std::size_t> relocated_span(unsigned type) {
    switch (type) {
    case R_X86_64_NONE:
        return {0, 0};
    case R_X86_64_64:
        return {0, 8};
    case R_X86_64_GOTPCRELX:
    case R_X86_64_REX_GOTPCRELX:
    case R_X86_64_GOTTPOFF:
        return {3, 4};
    default:
        return {0, 4};
    }
}

// The function `name` in the symbol table of `file`, if it is there.
inline std::optional<Elf64_Sym> function_symbol(const ElfFile& file, const std::string& name) {
    for (std::size_t i = 0; i < file.header.e_shnum; ++i) {
        const auto table = file.section(i);
        if (table.sh_type != SHT_SYMTAB) {
            continue;
        }
        const auto strings = file.section(table.sh_link);
        const auto symbols = file.entries<Elf64_Sym>(table);
        const auto found =
            std::find_if(symbols.begin(), symbols.end(), [&](const Elf64_Sym& symbol) {
                return ELF64_ST_TYPE(symbol.st_info) == STT_FUNC &&
                       file.name_in(strings, symbol.st_name) == name;
            });
        if (found != symbols.end()) {
            return *found;
        }
    }
    return std::nullopt;
}

// Which of `count` bytes from `start` in section `index` of `file` the
// relocations of that section leave to the linker.
inline std::vector<bool> relocated_bytes(const ElfFile& file, std::size_t index, std::size_t start,
                                         std::size_t count) {
    std::vector<bool> relocated(count, false);
    for (std::size_t i = 0; i < file.header.e_shnum; ++i) {
        const auto relocations = file.section(i);
        if (relocations.sh_type != SHT_RELA || relocations.sh_info != index) {
            continue;
        }
        for (const auto& relocation : file.entries<Elf64_Rela>(relocations)) {
            const auto [before, width] = relocated_span(ELF64_R_TYPE(relocation.r_info));
            const std::size_t first = relocation.r_offset - std::min(before, relocation.r_offset);
            for (std::size_t byte = std::max(first, start);
                 byte < relocation.r_offset + width && byte - start < count; ++byte) {
                relocated[byte - start] = true;
            }
        }
    }
    return relocated;
}

// The code of the function `name` in the ELF file at `path`; throws if
// there is none.
inline Code function_code(const std::string& path, const std::string& name) {
    const ElfFile file(path);
    const auto symbol = function_symbol(file, name);
    if (!symbol) {
        throw std::runtime_error(path + " has no function " + name);
    }
    // An object's symbols count from their section; a linked file's are
    // addresses.
    const bool object = file.header.e_type == ET_REL;
    const auto text = file.section(symbol->st_shndx);
    const std::size_t start = object ? symbol->st_value : symbol->st_value - text.sh_addr;
    return {file.bytes(text.sh_offset + start, symbol->st_size),
            object ? relocated_bytes(file, symbol->st_shndx, start, symbol->st_size)
                   : std::vector<bool>(symbol->st_size, false)};
}

#endif
