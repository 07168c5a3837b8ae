// SPDX-FileCopyrightText: 2026 The recip-largest developers
// SPDX-License-Identifier: MIT

#ifndef TESTS_ELF_HPP
#define TESTS_ELF_HPP

#include "files.hpp"

#include <elf.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What the ELF headers of a file say about it.
struct Elf {
    unsigned elf_class = ELFCLASSNONE;  // ELFCLASS32 or ELFCLASS64
    unsigned byte_order = ELFDATANONE;  // ELFDATA2LSB or ELFDATA2MSB
    unsigned type = ET_NONE;
    unsigned machine = EM_NONE;
    std::string interpreter;         // PT_INTERP's path: the loader that starts it, if any
    std::vector<unsigned> segments;  // their types (PT_*), in order
    std::vector<std::string> sections;
    std::vector<std::string> needed;           // the shared libraries it names (DT_NEEDED)
    std::vector<std::int64_t> dynamic_tags;    // DT_* of every dynamic entry, in order
    std::vector<std::string> dynamic_symbols;  // names in .dynsym, defined or not
    // The x86 features that the code is marked with (GNU_PROPERTY_X86_FEATURE_1_*
    // in its GNU property note), 0 where none is marked.
    std::uint32_t x86_features = 0;
};

// An ELF file of either class and byte order, its headers read into fields
// wide enough for both.  Throws if it is none or is cut short.
class ElfFile {
  public:
    struct Segment {
        unsigned type;
        std::uint64_t offset;
        std::uint64_t size;  // in the file
    };
    struct Section {
        std::uint64_t name;  // in the section names' string table
        unsigned type;
        std::uint64_t address;
        std::uint64_t offset;
        std::uint64_t size;
        std::uint64_t link;
        std::uint64_t info;
    };
    struct Symbol {
        std::uint64_t name;
        unsigned type;  // STT_*
        std::uint64_t section;
        std::uint64_t value;
        std::uint64_t size;
    };
    struct Relocation {
        std::uint64_t offset;
        unsigned type;  // R_*, of the file's machine
    };
    struct Dynamic {
        std::int64_t tag;
        std::uint64_t value;
    };

  private:
    // The file's structures, of one class; the type of a relocation is the
    // low `TypeBits` bits of its info.
    template <typename E, typename P, typename S, typename D, typename Y, typename R, typename A,
              unsigned TypeBits>
    struct Class {
        using Ehdr = E;
        using Phdr = P;
        using Shdr = S;
        using Dyn = D;
        using Sym = Y;
        using Rel = R;
        using Rela = A;
        static unsigned relocation_type(std::uint64_t info) {
            return static_cast<unsigned>(info & ((std::uint64_t{1} << TypeBits) - 1));
        }
    };
    using Class32 =
        Class<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr, Elf32_Dyn, Elf32_Sym, Elf32_Rel, Elf32_Rela, 8>;
    using Class64 =
        Class<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr, Elf64_Dyn, Elf64_Sym, Elf64_Rel, Elf64_Rela, 32>;

    // Calls `read` with the type set of the file's class.
    template <typename Read> [[nodiscard]] decltype(auto) by_class(Read read) const {
        return elf_class == ELFCLASS64 ? read(Class64{}) : read(Class32{});
    }

    // The table's entries, each read and made into a field of the caller's.
    template <typename T, typename Read>
    [[nodiscard]] auto entries(const Section& table, Read read) const {
        const std::uint64_t count = table.size / sizeof(T);
        std::vector<decltype(read(T{}))> found;
        found.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes_.size())));
        for (std::uint64_t i = 0; i < count; ++i) {
            found.push_back(read(at<T>(table.offset + (i * sizeof(T)))));
        }
        return found;
    }

  public:
    explicit ElfFile(const std::filesystem::path& path) : bytes_(contents(path)) {
        if (bytes_.size() <= EI_DATA || bytes_.compare(0, SELFMAG, ELFMAG) != 0) {
            throw std::runtime_error(path.string() + " is not an ELF file");
        }
        elf_class = static_cast<unsigned char>(bytes_[EI_CLASS]);
        byte_order = static_cast<unsigned char>(bytes_[EI_DATA]);
        if ((elf_class != ELFCLASS32 && elf_class != ELFCLASS64) ||
            (byte_order != ELFDATA2LSB && byte_order != ELFDATA2MSB)) {
            throw std::runtime_error(path.string() + " has an unknown ELF class or byte order");
        }
        if (elf_class == ELFCLASS64) {
            read_headers<Class64>();
        } else {
            read_headers<Class32>();
        }
    }

    [[nodiscard]] std::vector<Dynamic> dynamic(const Section& table) const {
        return by_class([&](auto types) {
            using Dyn = typename decltype(types)::Dyn;
            return entries<Dyn>(table, [this](const Dyn& entry) {
                return Dynamic{static_cast<std::int64_t>(ordered(entry.d_tag)),
                               ordered(entry.d_un.d_val)};
            });
        });
    }
    [[nodiscard]] std::vector<Symbol> symbols(const Section& table) const {
        return by_class([&](auto types) {
            using Sym = typename decltype(types)::Sym;
            return entries<Sym>(table, [this](const Sym& symbol) {
                return Symbol{
                    ordered(symbol.st_name), static_cast<unsigned>(ELF64_ST_TYPE(symbol.st_info)),
                    ordered(symbol.st_shndx), ordered(symbol.st_value), ordered(symbol.st_size)};
            });
        });
    }
    // Of a SHT_REL or SHT_RELA section: an addend is the linker's either way.
    [[nodiscard]] std::vector<Relocation> relocations(const Section& table) const {
        return by_class([&](auto types) {
            using Types = decltype(types);
            const auto read = [&](const auto& entry) {
                return Relocation{ordered(entry.r_offset),
                                  Types::relocation_type(ordered(entry.r_info))};
            };
            return table.type == SHT_RELA ? entries<typename Types::Rela>(table, read)
                                          : entries<typename Types::Rel>(table, read);
        });
    }
    [[nodiscard]] const Section& section(std::uint64_t index) const {
        if (index >= sections.size()) {
            throw std::runtime_error("ELF section index out of the table");
        }
        return sections[static_cast<std::size_t>(index)];
    }
    // A NUL-terminated name at `offset` in the string table `strings`.
    [[nodiscard]] std::string name_in(const Section& strings, std::uint64_t offset) const {
        const std::size_t start = checked(strings.offset + offset, 1);
        return {bytes_.c_str() + start};
    }
    [[nodiscard]] std::uint32_t word(std::uint64_t offset) const {
        return ordered(at<std::uint32_t>(offset));
    }
    [[nodiscard]] std::string bytes(std::uint64_t offset, std::uint64_t count) const {
        return bytes_.substr(checked(offset, count), static_cast<std::size_t>(count));
    }

    unsigned elf_class = ELFCLASSNONE;
    unsigned byte_order = ELFDATANONE;
    unsigned type = ET_NONE;
    unsigned machine = EM_NONE;
    std::vector<Segment> segments;
    std::vector<Section> sections;
    std::uint64_t names = 0;  // the index of the section names' string table

  private:
    template <typename Types> void read_headers() {
        const auto header = at<typename Types::Ehdr>(0);
        type = ordered(header.e_type);
        machine = ordered(header.e_machine);
        names = ordered(header.e_shstrndx);
        for (std::uint64_t i = 0; i < ordered(header.e_phnum); ++i) {
            const auto segment = at<typename Types::Phdr>(ordered(header.e_phoff) +
                                                          (i * ordered(header.e_phentsize)));
            segments.push_back(
                {ordered(segment.p_type), ordered(segment.p_offset), ordered(segment.p_filesz)});
        }
        for (std::uint64_t i = 0; i < ordered(header.e_shnum); ++i) {
            const auto header_entry = at<typename Types::Shdr>(ordered(header.e_shoff) +
                                                               (i * ordered(header.e_shentsize)));
            sections.push_back({ordered(header_entry.sh_name), ordered(header_entry.sh_type),
                                ordered(header_entry.sh_addr), ordered(header_entry.sh_offset),
                                ordered(header_entry.sh_size), ordered(header_entry.sh_link),
                                ordered(header_entry.sh_info)});
        }
    }

    // The structure at `offset`, as the file lays it out; its fields are
    // still in the file's byte order.
    template <typename T> [[nodiscard]] T at(std::uint64_t offset) const {
        T value{};
        std::memcpy(&value, bytes_.data() + checked(offset, sizeof(T)), sizeof(T));
        return value;
    }

    // A field as this machine reads it.
    template <typename T> [[nodiscard]] T ordered(T value) const {
        constexpr bool kBigEndianHere = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;
        if ((byte_order == ELFDATA2MSB) == kBigEndianHere) {
            return value;
        }
        std::array<unsigned char, sizeof(T)> octets{};
        std::memcpy(octets.data(), &value, sizeof(T));
        std::reverse(octets.begin(), octets.end());
        std::memcpy(&value, octets.data(), sizeof(T));
        return value;
    }

    // `offset` as an index into the bytes; throws unless the file holds
    // `count` bytes from there.
    [[nodiscard]] std::size_t checked(std::uint64_t offset, std::uint64_t count) const {
        if (offset > bytes_.size() || bytes_.size() - offset < count) {
            throw std::runtime_error("ELF file cut short");
        }
        return static_cast<std::size_t>(offset);
    }

    std::string bytes_;
};

// The x86 features that a .note.gnu.property section marks: its notes, each
// a name and a descriptor, hold properties, each a type and its data, all
// padded to the class's word.
inline std::uint32_t x86_features_in(const ElfFile& file, const ElfFile::Section& notes) {
    const std::uint64_t word = file.elf_class == ELFCLASS64 ? 8 : 4;
    const auto padded = [](std::uint64_t size, std::uint64_t to) {
        return (size + to - 1) / to * to;
    };
    constexpr std::uint64_t kHeader = 12;  // name size, descriptor size, type
    std::uint32_t features = 0;
    const std::uint64_t end = notes.offset + notes.size;
    for (std::uint64_t note = notes.offset; note + kHeader <= end;) {
        const std::uint32_t name_size = file.word(note);
        const std::uint32_t descriptor_size = file.word(note + 4);
        const std::uint64_t descriptor = note + kHeader + padded(name_size, 4);
        if (file.word(note + 8) == NT_GNU_PROPERTY_TYPE_0 &&
            file.bytes(note + kHeader, name_size) == std::string("GNU\0", 4)) {
            const std::uint64_t last = descriptor + descriptor_size;
            for (std::uint64_t property = descriptor; property + 8 <= last;) {
                const std::uint32_t data_size = file.word(property + 4);
                if (file.word(property) == GNU_PROPERTY_X86_FEATURE_1_AND && data_size >= 4) {
                    features |= file.word(property + 8);
                }
                property += 8 + padded(data_size, word);
            }
        }
        note = descriptor + padded(descriptor_size, word);
    }
    return features;
}

// The headers of the ELF file at `path`.
inline Elf read_elf(const std::filesystem::path& path) {
    const ElfFile file(path);
    Elf elf;
    elf.elf_class = file.elf_class;
    elf.byte_order = file.byte_order;
    elf.type = file.type;
    elf.machine = file.machine;
    for (const auto& segment : file.segments) {
        elf.segments.push_back(segment.type);
        if (segment.type == PT_INTERP) {
            const std::string loader = file.bytes(segment.offset, segment.size);
            elf.interpreter = loader.substr(0, loader.find('\0'));
        }
    }
    const auto& names = file.section(file.names);
    for (const auto& section : file.sections) {
        elf.sections.push_back(file.name_in(names, section.name));
        if (section.type == SHT_NOTE && elf.sections.back() == ".note.gnu.property") {
            elf.x86_features |= x86_features_in(file, section);
        }
        if (section.type == SHT_DYNAMIC) {
            const auto& strings = file.section(section.link);
            for (const auto& entry : file.dynamic(section)) {
                elf.dynamic_tags.push_back(entry.tag);
                if (entry.tag == DT_NEEDED) {
                    elf.needed.push_back(file.name_in(strings, entry.value));
                }
            }
        }
        if (section.type == SHT_DYNSYM) {
            const auto& strings = file.section(section.link);
            for (const auto& symbol : file.symbols(section)) {
                elf.dynamic_symbols.push_back(file.name_in(strings, symbol.name));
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
// write on `machine`.  Besides the field itself, a load through the GOT
// may be relaxed to a direct one, which rewrites the instruction's opcode
// bytes in front of the field.  Where machines not named here keep their
// fields, in one instruction word or two, is not known: the eight bytes
// from the offset are taken, which holds for the fixed-width ones.
inline std::pair<std::uint64_t, std::uint64_t> relocated_span(unsigned machine, unsigned type) {
    if (type == 0) {  // R_*_NONE on every machine
        return {0, 0};
    }
    switch (machine) {
    case EM_X86_64:
        switch (type) {
        case R_X86_64_64:
            return {0, 8};
        case R_X86_64_GOTPCRELX:
        case R_X86_64_REX_GOTPCRELX:
        case R_X86_64_GOTTPOFF:
            return {3, 4};  // REX prefix, opcode, ModRM
        default:
            return {0, 4};
        }
    case EM_386:
        return {type == R_386_GOT32X ? 2U : 0U, 4};  // opcode, ModRM
    case EM_S390:
        switch (type) {
        case R_390_64:
            return {0, 8};
        case R_390_GOTENT:
            return {2, 4};  // opcode and register of an lgrl that may become larl
        default:
            return {0, 4};
        }
    case EM_AARCH64:
        return {0, type == R_AARCH64_ABS64 ? 8U : 4U};
    case EM_RISCV:
        // A call is an auipc and a jalr, both under one relocation.
        return {0,
                type == R_RISCV_CALL || type == R_RISCV_CALL_PLT || type == R_RISCV_64 ? 8U : 4U};
    default:
        return {0, 8};
    }
}

// The function `name` in the symbol table of `file`, if it is there.
inline std::optional<ElfFile::Symbol> function_symbol(const ElfFile& file,
                                                      const std::string& name) {
    for (const auto& table : file.sections) {
        if (table.type != SHT_SYMTAB) {
            continue;
        }
        const auto& strings = file.section(table.link);
        const auto symbols = file.symbols(table);
        const auto found = std::find_if(symbols.begin(), symbols.end(), [&](const auto& symbol) {
            return symbol.type == STT_FUNC && file.name_in(strings, symbol.name) == name;
        });
        if (found != symbols.end()) {
            return *found;
        }
    }
    return std::nullopt;
}

// Which of `count` bytes from `start` in section `index` of `file` the
// relocations of that section leave to the linker.
inline std::vector<bool> relocated_bytes(const ElfFile& file, std::uint64_t index,
                                         std::uint64_t start, std::uint64_t count) {
    std::vector<bool> relocated(static_cast<std::size_t>(count), false);
    for (const auto& table : file.sections) {
        if ((table.type != SHT_RELA && table.type != SHT_REL) || table.info != index) {
            continue;
        }
        for (const auto& relocation : file.relocations(table)) {
            const auto [before, width] = relocated_span(file.machine, relocation.type);
            const std::uint64_t first = relocation.offset - std::min(before, relocation.offset);
            for (std::uint64_t byte = std::max(first, start);
                 byte < relocation.offset + width && byte - start < count; ++byte) {
                relocated[static_cast<std::size_t>(byte - start)] = true;
            }
        }
    }
    return relocated;
}

// The code of the function `name` in the ELF file at `path`; throws if
// there is none.
inline Code function_code(const std::filesystem::path& path, const std::string& name) {
    const ElfFile file(path);
    const auto symbol = function_symbol(file, name);
    if (!symbol) {
        throw std::runtime_error(path.string() + " has no function " + name);
    }
    // An object's symbols count from their section; a linked file's are
    // addresses.
    const bool object = file.type == ET_REL;
    const auto& text = file.section(symbol->section);
    const std::uint64_t start = object ? symbol->value : symbol->value - text.address;
    return {file.bytes(text.offset + start, symbol->size),
            object ? relocated_bytes(file, symbol->section, start, symbol->size)
                   : std::vector<bool>(static_cast<std::size_t>(symbol->size), false)};
}

#endif
