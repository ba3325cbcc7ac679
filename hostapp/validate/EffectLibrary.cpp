// EffectLibrary: dlopen/dlsym of an effect library and a reader of its exported symbols.
#include "hostapp/validate/EffectLibrary.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

// Gives the checks two views of a library: the loaded one, with its two entry points resolved by
// name, and the symbol table read straight from the file without running any of its code. A failed
// load or a missing entry point leaves a message in m_error, and callers test Loaded() before
// using the pointers. The handle is kept even when an entry point is missing, so the destructor
// still closes it.
EffectLibrary::EffectLibrary(const std::string& path) {
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        // Reading the message also clears it, so it is fetched once and kept.
        const char* why = dlerror();
        m_error = "cannot load " + path + ": " + (why ? why : "unknown error");
        return;
    }
    m_getInfo = reinterpret_cast<GetInfoEffectFn>(dlsym(m_handle, "GetInfoEffect"));
    m_load = reinterpret_cast<LoadEffectFn>(dlsym(m_handle, "LoadEffect"));
    if (!Loaded()) m_error = "no GetInfoEffect/LoadEffect in " + path;
}

// Function pointers and effect objects from the library are invalid after this, so instances must
// be gone first. The checks declare the library before their hosts for that reason.
EffectLibrary::~EffectLibrary() {
    if (m_handle != nullptr) dlclose(m_handle);
}

// Leaves *error untouched on success, so a caller that tests it must pass an empty string.
std::vector<std::string> ExportedSymbols(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto fail = [&](const char* why) {
        *error = std::string(why) + ": " + path;
        return std::vector<std::string>{};
    };
    // A file that cannot be opened yields no bytes and ends here too.
    if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) return fail("not an ELF file");
    Elf64_Ehdr header;
    // Copied out, because the position in a byte buffer need not suit the structure's alignment.
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.e_ident[EI_CLASS] != ELFCLASS64) return fail("not a 64-bit ELF file");
    const size_t sections = header.e_shnum;
    if (header.e_shoff + sections * sizeof(Elf64_Shdr) > bytes.size()) return fail("damaged section table");
    auto section = [&](size_t i) {
        Elf64_Shdr s;
        std::memcpy(&s, bytes.data() + header.e_shoff + i * sizeof(Elf64_Shdr), sizeof s);
        return s;
    };
    for (size_t i = 0; i < sections; ++i) {
        const Elf64_Shdr symtab = section(i);
        if (symtab.sh_type != SHT_DYNSYM || symtab.sh_link >= sections) continue;
        // For a symbol table, sh_link is the index of the section with its names.
        const Elf64_Shdr strtab = section(symtab.sh_link);
        if (symtab.sh_offset + symtab.sh_size > bytes.size() || strtab.sh_offset + strtab.sh_size > bytes.size()) {
            return fail("damaged symbol table");
        }
        std::vector<std::string> names;
        for (size_t k = 0; k < symtab.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            std::memcpy(&sym, bytes.data() + symtab.sh_offset + k * sizeof sym, sizeof sym);
            const unsigned bind = ELF64_ST_BIND(sym.st_info);
            const unsigned type = ELF64_ST_TYPE(sym.st_info);
            // Drops imports and local symbols. The reserved first entry of the table is undefined,
            // so it goes as well.
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
            if (sym.st_shndx == SHN_ABS && type == STT_OBJECT && sym.st_value == 0) continue;  // version name
            if (sym.st_name >= strtab.sh_size) return fail("damaged symbol name");
            // The length is bounded by the rest of the string table, in case the last name has no
            // terminating zero.
            names.emplace_back(bytes.data() + strtab.sh_offset + sym.st_name,
                               strnlen(bytes.data() + strtab.sh_offset + sym.st_name, strtab.sh_size - sym.st_name));
        }
        return names;
    }
    return fail("no dynamic symbol table");
}
