#pragma once

// One fill of a list at a time, and no closing under it. A fill yields to events between its
// chunks, so the user may ask for another fill or close the window meanwhile: the running fill
// is told to stop, and what was asked follows once it has.
class FillGuard
{
public:
    enum class Then { Nothing, Close, Refill };

    // Starts a fill; false while one runs (that one stops and a new fill follows it).
    [[nodiscard]] bool begin()
    {
        if (m_filling) {
            m_stop = true;
            m_refillAfter = true;
            return false;
        }
        m_filling = true;
        m_stop = false;
        return true;
    }
    // Ends the fill and says what was asked meanwhile.
    [[nodiscard]] Then end()
    {
        m_filling = false;
        if (m_closeAfter)
            return Then::Close;
        if (m_refillAfter) {
            m_refillAfter = false;
            return Then::Refill;
        }
        return Then::Nothing;
    }
    // True when the window may close now; otherwise the fill stops and the close follows it.
    [[nodiscard]] bool mayClose()
    {
        if (!m_filling)
            return true;
        m_stop = true;
        m_closeAfter = true;
        return false;
    }
    void stop() { m_stop = true; }
    [[nodiscard]] bool stopAsked() const { return m_stop; }
    [[nodiscard]] bool filling() const { return m_filling; }

private:
    bool m_filling = false;
    bool m_stop = false;
    bool m_refillAfter = false;
    bool m_closeAfter = false;
};
