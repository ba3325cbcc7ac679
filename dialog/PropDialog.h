// PropDialog: the effect's property dialog (template 6000): its controls, its initial state and its handlers.
#pragma once

#include <cstdint>

#include "controls/CEditExt.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class Graph;
class PlugIn;

class PropDialog : public CDialog {
public:
    // The width in pixels by which the dialog grows to show the graph.
    static constexpr int kGraphWidth = 348;

    PropDialog();
    ~PropDialog() override;
    PropDialog(const PropDialog&) = delete;
    PropDialog& operator=(const PropDialog&) = delete;

    // Creates the window from template 6000 (registered on first use).
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    // Announces the output format chosen in the dialog to the host, pin by pin.
    void ApplyPinFormat();
    // Widens the window by kGraphWidth (wide) or narrows it back, keeping its
    // height, position and z-order, and records the layout in m_graphShown.
    void ShowGraphLayout(bool wide);

    PlugIn* m_plugIn = nullptr;   // the owning effect, not owned
    bool m_closeRequested = false;
    Graph* m_graph = nullptr;     // owned
    bool m_graphShown = false;
    CComboBox m_comboFormat;      // 6000
    CComboBox m_comboSampleType;  // 6001
    CButton m_checkBypass;        // 6008
    CEditExt m_editF2;            // 6005
    CEditExt m_editF1;            // 6007
    CEditExt m_editAPass;         // 6009
    CEditExt m_editAStop;         // 6010
    CButton m_radioLowPass;       // 6014
    CEditExt m_editF4;            // 6012
    CEditExt m_editF3;            // 6017
    CEditExt m_editFiltLen;       // 6011
    CButton m_checkHostFs;        // 6020
    CEditExt m_editFs;            // 6021
    CEditExt m_editLength;        // 6006
    CButton m_checkWriteIR;       // 6027
    CButton m_checkGang12;        // 6028
    CButton m_checkGang34;        // 6029
    CButton m_buttonFFT;          // 6030

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnClose();
    afx_msg void OnFormatChange();
    afx_msg void OnBypass();
    afx_msg void OnUpdate();
    afx_msg void OnLowPass();
    afx_msg void OnHighPass();
    afx_msg void OnBandPass();
    afx_msg void OnBandStop();
    afx_msg void OnHostFs();
    afx_msg void OnDifferentiator();
    afx_msg void OnHilbert();
    afx_msg void OnSetPath();
    afx_msg void OnGang12();
    afx_msg void OnGang34();
    afx_msg void OnFFT();
    afx_msg void OnWriteIR();
    DECLARE_MESSAGE_MAP()

private:
    // The numeric fields' commit, by control id.
    void OnFieldCommit(int id);
    // An edge field committed: the gang arithmetic, then the redesign rule.
    void CommitEdge(int id, double& own, double& partner, CEditExt& partnerField, uint8_t gang, int32_t code);
    void CommitSampleFrequency();
    // ReadParameters(code) while the effect runs unbypassed, else UpdateDesign.
    void Redesign(int32_t code);
    bool RunningActive() const;
    // A filter-type button: the type, the enabling of the design fields, the redesign.
    void SelectType(int32_t type);
    void EnableItem(int id, bool enable);
    // Announces the format of one pin with `opcode`; flags and length carry over.
    void AnnouncePin(int32_t opcode, int32_t pin, bool input, uint32_t& flags, int32_t& length);
};
