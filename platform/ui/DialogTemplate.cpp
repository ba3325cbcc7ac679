// The registry of dialog templates by id.
#include "platform/ui/DialogTemplate.h"

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    std::map<UINT, DialogTemplate> templates;
};

// An ordinary static: it goes when the library that carries the toolkit is unloaded.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

void RegisterDialogTemplate(UINT id, const DialogTemplate& dialogTemplate) {
    std::lock_guard lock(TheRegistry().mutex);
    TheRegistry().templates[id] = dialogTemplate;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    std::lock_guard lock(TheRegistry().mutex);
    auto it = TheRegistry().templates.find(id);
    return it == TheRegistry().templates.end() ? nullptr : &it->second;
}
