// The registry of dialog templates by id.
#include "platform/ui/DialogTemplate.h"

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    std::map<UINT, DialogTemplate> templates;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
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
