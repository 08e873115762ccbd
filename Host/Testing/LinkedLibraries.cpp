/*
 * Reads the running program's own dynamic section from memory and copies out the library names
 * found there. dl_iterate_phdr calls the lambda with a loaded object, and the lambda fills the
 * vector passed through the void pointer, then stops the walk after that first object.
 */
#include "Host/Testing/LinkedLibraries.h"

#include <elf.h>
#include <link.h>

namespace Host::Testing {

std::vector<std::string> LinkedLibraries() {
    std::vector<std::string> needed;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            auto& list = *static_cast<std::vector<std::string>*>(out);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
                // p_vaddr is relative to where the object was loaded, so the load address has to
                // be added.
                const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr +
                                                                       info->dlpi_phdr[i].p_vaddr);
                const char* strings = nullptr;
                // A DT_NEEDED entry holds just an offset into the string table, and DT_STRTAB may
                // come after it, so the offsets wait here until the whole table is read.
                std::vector<ElfW(Xword)> names;
                for (; entry->d_tag != DT_NULL; ++entry) {
                    // The dynamic linker has made the table's addresses absolute.
                    if (entry->d_tag == DT_STRTAB)
                        strings = reinterpret_cast<const char*>(entry->d_un.d_ptr);
                    if (entry->d_tag == DT_NEEDED) names.push_back(entry->d_un.d_val);
                }
                if (!strings) continue;
                for (const ElfW(Xword) name : names) list.emplace_back(strings + name);
            }
            return 1;  // the program is the first object listed; the rest are libraries
        },
        &needed);
    return needed;
}

}  // namespace Host::Testing
