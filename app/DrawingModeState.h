#pragma once

// Drawing mode's state: whether it is on, and whether a save has put the tool windows and the pen
// badge away while its dialog is open. The controller changes the state, then makes the windows
// match it in one place, so that what shows after a dialog is what the state says, whatever
// happened while the dialog was open.
class DrawingModeState
{
public:
    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }
    void beginSave() { ++m_saves; }
    void endSave() { --m_saves; }

    bool drawingWindowShown() const { return m_on; }
    bool toolWindowsShown() const { return m_on && m_saves == 0; }

private:
    bool m_on = false;
    int m_saves = 0;
};
