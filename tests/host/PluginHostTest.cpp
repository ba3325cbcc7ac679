// The built plug-in loaded with dlopen and driven through the interface, as vardex-host does.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/BuiltFile.h"
#include "hostapp/core/HostInstance.h"
#include "hostapp/core/PluginLibrary.h"
#include "hostapp/core/ProcessingEngine.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

namespace {

std::string PluginPath() { return BuiltFile("libvardex.so"); }

// Only the standard output comes back, and the exit status is dropped. A pipe that cannot be
// opened gives an empty string, so callers have to judge by the text.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    return output;
}

TEST(Exports, ExactlyTheTwoEntryPoints) {
    // The -D option reads the dynamic symbol table, which is what dlsym searches, rather than the
    // full one with its local names.
    const std::string listing = RunCommand("nm -D --defined-only '" + PluginPath() + "'");
    std::set<std::string> names;
    char type = 0;
    char name[512];
    // A line such as "0000000000001139 T LoadEffect" gives two conversions, since the skipped
    // address is not counted. The width of 511 leaves room in name for the terminator.
    for (const char* line = listing.c_str(); *line;) {
        // Upper-case types are global symbols: what the library exports.
        if (std::sscanf(line, "%*s %c %511s", &type, name) == 2 && std::isupper(static_cast<unsigned char>(type))) {
            names.insert(name);
        }
        line = std::strchr(line, '\n');
        // A last line without a newline ends the walk here, before the pointer is advanced from
        // null.
        if (line == nullptr) break;
        ++line;
    }
    EXPECT_EQ(names, (std::set<std::string>{"GetInfoEffect", "LoadEffect"})) << listing;
}

TEST(Exports, InfoNameNumberAndWords) {
    PluginLibrary library(PluginPath());
    ASSERT_TRUE(library.Loaded()) << library.Error();
    char name[12];
    // The filler proves that all 12 bytes are written: the comparison has an explicit length, so
    // it goes on past the first zero and expects six of them after the six letters.
    std::memset(name, 'x', sizeof name);
    int32_t number = 0;
    EffectInfo info{};
    // Words 2 and 3 get marks that must survive the call, while words 1 and 4 start at zero and
    // must become 1.
    info.words[2] = 0xDEAD;
    info.words[3] = 0xBEEF;
    library.GetInfo()(name, &number, &info);
    EXPECT_EQ(std::string(name, 12), std::string("Vardex\0\0\0\0\0\0", 12));
    EXPECT_EQ(number, 95);
    EXPECT_EQ(info.words[0], 0u);
    EXPECT_EQ(info.words[1], 1u);
    EXPECT_EQ(info.words[2], 0xDEADu);
    EXPECT_EQ(info.words[3], 0xBEEFu);
    EXPECT_EQ(info.words[4], 1u);
    // Cleared so that the second 95 can only come from the call with a null info record, which
    // must still fill in the number.
    number = 0;
    library.GetInfo()(name, &number, nullptr);
    EXPECT_EQ(number, 95);
}

TEST(Exports, MissingOrForeignLibraryIsAnError) {
    EXPECT_FALSE(PluginLibrary("/nonexistent/libvardex.so").Loaded());
    // This library exists but has neither entry point, so being able to open a file must not be
    // enough to count as loaded.
    PluginLibrary foreign("libc.so.6");
    EXPECT_FALSE(foreign.Loaded());
    EXPECT_FALSE(foreign.Error().empty());
}

// The library and the values are fixture members and each test's instance is a local, so the
// instance is destroyed before the library whose code it runs.
class HostedInstance : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests use the library
        // without checking it again.
        ASSERT_TRUE(library.Loaded()) << library.Error();
        values.blockSize = 64;
        values.sampleRate = 48000;
    }
    PluginLibrary library{PluginPath()};
    HostValues values;
};

TEST_F(HostedInstance, ConstructionDeclaresOnePlayBufferOutputAndAHiddenDialog) {
    HostInstance instance(library, values);
    ASSERT_TRUE(instance.Created());
    EXPECT_EQ(instance.InputCount(), 0);
    EXPECT_EQ(instance.OutputCount(), 1);
    const PinFormat format = instance.OutputFormat();
    EXPECT_EQ(format.flags, PlayBuffer);
    EXPECT_EQ(format.count, 64);
    EXPECT_EQ(format.capacity, 64);
    HWND dialog = instance.Effect()->GetPropertyWindow();
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowVisible(dialog));
}

TEST_F(HostedInstance, NamesAndPinFormat) {
    HostInstance instance(library, values);
    QVEffect* effect = instance.Effect();
    char text[12];
    std::memset(text, 'x', sizeof text);
    effect->GetEffectName(text);
    EXPECT_EQ(std::string(text, 12), std::string("Vardex\0\0\0\0\0\0", 12));
    // The name is built from the index given, even though the effect has a single output.
    EXPECT_TRUE(effect->GetPinName(3, 1, text));
    EXPECT_STREQ(text, "Out[3]");
    EXPECT_TRUE(effect->GetPinName(0, 0, text));
    EXPECT_STREQ(text, "In[0]");
    // With 2 as the second argument the call still returns true, and the text is the one already
    // in the buffer from the call before; index 1 does not appear in it.
    EXPECT_TRUE(effect->GetPinName(1, 2, text));
    EXPECT_STREQ(text, "In[0]");

    PinBuffer record{};
    // The odd count shows that the refused request for an input pin leaves it alone, and the 9 in
    // flagByte below shows that the accepted one clears that byte.
    record.count = -5;
    EXPECT_EQ(effect->GetPinFormat(0, 0, &record), -1);
    EXPECT_EQ(record.count, -5);
    record.flagByte = 9;
    EXPECT_EQ(effect->GetPinFormat(0, 1, &record), 1);
    EXPECT_EQ(record.flags, PlayBuffer);
    EXPECT_EQ(record.flagByte, 0);
    EXPECT_EQ(record.count, 64);
    EXPECT_EQ(record.capacity, 64);
}

TEST_F(HostedInstance, RepeatedStartsKeepOneBufferAndProduceTheDesign) {
    HostInstance instance(library, values);
    instance.Effect()->StartProcessing();
    instance.Effect()->StartProcessing();  // the first staging buffer is released (LeakSanitizer checks)
    instance.ProcessBlock();
    instance.Effect()->StopProcessing();
    PumpMessages();
    int32_t count = 0;
    const std::vector<double> block = instance.LastBlock(&count);
    // Silence in a PlayBuffer block is 64 zeros with the count kept, not an empty block.
    ASSERT_EQ(count, 64);
    // The default design has 243 taps: longer than a 64-element block, so the pin stays silent.
    for (double v : block) EXPECT_EQ(v, 0.0);
}

// Process never runs between the effect's begin and end of an output update,
// only on the processing thread, and only between start and stop.
TEST_F(HostedInstance, ProcessIsHeldOffDuringOutputUpdates) {
    // At 512 elements the block has room for the 243 taps of the default design, unlike the
    // fixture's 64.
    values.blockSize = 512;
    HostInstance instance(library, values);
    std::mutex mutex;
    // Both threads append to this one list under the same mutex, so its order is the order in
    // which opcodes and Process calls were seen.
    std::vector<int32_t> events;  // opcodes, and -1 for a Process call
    const std::thread::id uiThread = std::this_thread::get_id();
    bool wrongThread = false;
    // The two observers test opposite conditions: opcodes must arrive on the test's own thread and
    // blocks on another. The flag is only ever or-ed, so a single offence lasts to the end. Both
    // are set before the engine starts.
    instance.SetOpcodeObserver([&](int32_t opcode, int32_t) {
        std::lock_guard lock(mutex);
        wrongThread |= std::this_thread::get_id() != uiThread;
        events.push_back(opcode);
    });
    instance.SetBlockObserver([&](const PinBuffer&) {
        std::lock_guard lock(mutex);
        wrongThread |= std::this_thread::get_id() == uiThread;
        events.push_back(-1);
    });
    ProcessingEngine engine(instance, values);
    engine.Start(false);
    for (int i = 0; i < 50; ++i) {
        // Each pass sends a different value, 44100 to 44149, so none of them repeats the one
        // before.
        instance.Effect()->HostValueChanged(44100 + i, 1);
        PumpMessages();
    }
    // The engine stops before the list is replayed, so that the events are complete.
    engine.Stop();
    std::lock_guard lock(mutex);
    EXPECT_FALSE(wrongThread);
    int updates = 0;
    bool open = false;
    // Replays the list with one open flag: begin, -1, end fails at the -1, and a second begin
    // before an end fails too, since updates may not nest.
    for (int32_t event : events) {
        if (event == OpBeginOutputUpdate) {
            EXPECT_FALSE(open);
            open = true;
            ++updates;
        } else if (event == OpEndOutputUpdate) {
            EXPECT_TRUE(open);
            open = false;
        } else if (event == -1) {
            ASSERT_FALSE(open) << "Process ran inside an output update";
        }
    }
    // Without this bound the replay would also pass on a list with no updates in it; more than one
    // update per change is allowed.
    EXPECT_GE(updates, 50);
}

}  // namespace
