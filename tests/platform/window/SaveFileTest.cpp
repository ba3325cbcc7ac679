// The modal save-file dialog: a scripted answer, a cancel, an answer that comes later while the queue runs.
#include <cstring>

#include "tests/platform/window/WindowFixture.h"

namespace {

// Opens the save-file dialog through Ask and lets an installed provider decide the answer.
// GetSaveFileName returns only when an answer is there, so the provider either answers at once or
// keeps the answer object and posts messages that lead to it later. The tests check the returned
// BOOL, the path buffer, and that the owner is disabled during the dialog and enabled again
// afterwards.
constexpr UINT kAnswerNow = WM_APP + 20;

class SaveFileTest : public WindowTest {
protected:
    void TearDown() override {
        // The providers capture the tests' locals or the fixture by reference, so none may stay
        // installed.
        SetSaveFileProvider(nullptr);
        WindowTest::TearDown();
    }
    void OnMessage(UINT message, WPARAM, LPARAM) override {
        // kept is empty until a provider has stored an answer, so the message does nothing before
        // that.
        if (message == kAnswerNow && kept) kept->Confirm("/later/IROut.txt");
    }

    BOOL Ask() {
        // Written before each request, both as the suggested name and as the text a refused
        // request must leave in place.
        std::strcpy(file, "IROut.txt");
        request.hwndOwner = dialog;
        request.lpstrFile = file;
        request.nMaxFile = sizeof file;
        request.lpstrInitialDir = "/work/dir";
        request.lpstrTitle = "Set the Saving path..";
        request.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
        return GetSaveFileName(&request);
    }

    char file[64] = {};
    OPENFILENAME request;
    std::optional<SaveFileAnswer> kept;
};

TEST_F(SaveFileTest, AScriptedAnswerFillsThePathAndTheProviderSeesTheRequest) {
    SaveFileQuery seen;
    // Both flags start at the opposite of what is expected, so a provider that is never called
    // fails the test.
    bool ownerEnabledMeanwhile = true;
    bool pendingMeanwhile = false;
    SetSaveFileProvider([&](const SaveFileQuery& query, SaveFileAnswer answer) {
        seen = query;
        ownerEnabledMeanwhile = IsWindowEnabled(dialog);
        pendingMeanwhile = GetPendingSaveFileQuery(nullptr);
        answer.Confirm("/chosen/out.txt");
    });
    EXPECT_TRUE(Ask());
    EXPECT_STREQ(file, "/chosen/out.txt");
    EXPECT_EQ(seen.title, "Set the Saving path..");
    EXPECT_EQ(seen.initialDir, "/work/dir");
    EXPECT_EQ(seen.initialFile, "IROut.txt");
    EXPECT_EQ(seen.flags, DWORD{OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER});
    EXPECT_EQ(seen.owner, dialog);
    EXPECT_FALSE(ownerEnabledMeanwhile) << "the owner is disabled while the dialog is open";
    EXPECT_TRUE(pendingMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(dialog));
    EXPECT_FALSE(GetPendingSaveFileQuery(nullptr));
}

struct RefusalCase {
    const char* name;
    std::function<void(SaveFileAnswer)> script; // empty: no provider installed
};

class SaveFileRefusalTest : public SaveFileTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SaveFileRefusalTest, GivesFalseAndLeavesTheBufferAlone) {
    // An empty function means that no provider is installed, and the request must then be refused
    // as well.
    if (GetParam().script) {
        auto script = GetParam().script;
        SetSaveFileProvider([script](const SaveFileQuery&, SaveFileAnswer answer) { script(answer); });
    }
    EXPECT_FALSE(Ask());
    EXPECT_STREQ(file, "IROut.txt");
    EXPECT_TRUE(IsWindowEnabled(dialog));
}

// A path of 64 characters needs 65 bytes with its terminator, one more than file holds, so it is
// refused whole, not cut. Dropping the answer object without using it counts as a refusal too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileRefusalTest,
    ::testing::Values(RefusalCase{"cancelled", [](SaveFileAnswer a) { a.Cancel(); }},
                      RefusalCase{"droppedUnanswered", [](SaveFileAnswer) {}},
                      RefusalCase{"cancelThenConfirm",
                                  [](SaveFileAnswer a) {
                                      // The first answer decides, so the Confirm after it has no
                                      // effect.
                                      a.Cancel();
                                      a.Confirm("/ignored");
                                  }},
                      RefusalCase{"pathLongerThanTheBuffer", [](SaveFileAnswer a) { a.Confirm(std::string(64, 'p')); }},
                      RefusalCase{"noProvider", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, TheQueueKeepsRunningUntilALaterAnswerComes) {
    SetSaveFileProvider([&](const SaveFileQuery&, SaveFileAnswer answer) {
        kept = answer;
        // Queued ahead of the answering message to show that ordinary messages are served while
        // the dialog waits. The test never pumps, so the dialog's own loop must handle both.
        PostMessage(dialog, WM_APP + 21, 0, 0);
        PostMessage(dialog, kAnswerNow, 0, 0);
    });
    EXPECT_TRUE(Ask());
    EXPECT_STREQ(file, "/later/IROut.txt");
    EXPECT_EQ(received, (std::vector<Received>{App(WM_APP + 21), App(kAnswerNow)}))
        << "messages posted meanwhile were handled inside the dialog's loop";
}

} // namespace
