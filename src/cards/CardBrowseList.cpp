#include "cards/CardBrowseList.h"

#include <algorithm>

void CardBrowseList::reset(std::vector<qint64> codes)
{
    m_codes = std::move(codes);
    m_codes.shrink_to_fit();
    m_byCode.clear();
    m_pos = 0;
}

qint64 CardBrowseList::currentCode() const
{
    return hasCurrent() ? m_codes[static_cast<size_t>(m_pos)] : 0;
}

qint64 CardBrowseList::codeAt(int position) const
{
    return position >= 1 && position <= count() ? m_codes[static_cast<size_t>(position - 1)] : 0;
}

void CardBrowseList::moveFirst()
{
    m_pos = 0;
}

void CardBrowseList::moveLast()
{
    m_pos = std::max(0, count() - 1);
}

void CardBrowseList::moveNext()
{
    if (m_pos < count())
        ++m_pos;
}

void CardBrowseList::movePrevious()
{
    if (m_pos >= 0)
        --m_pos;
}

bool CardBrowseList::find(qint64 code)
{
    if (m_byCode.size() != m_codes.size()) {
        m_byCode.resize(m_codes.size());
        for (size_t i = 0; i < m_codes.size(); ++i)
            m_byCode[i] = static_cast<int>(i);
        std::sort(m_byCode.begin(), m_byCode.end(),
                  [this](int a, int b) { return m_codes[size_t(a)] < m_codes[size_t(b)]; });
    }
    const auto it = std::lower_bound(m_byCode.begin(), m_byCode.end(), code,
                                     [this](int i, qint64 c) { return m_codes[size_t(i)] < c; });
    if (it == m_byCode.end() || m_codes[size_t(*it)] != code) {
        m_pos = count();
        return false;
    }
    m_pos = *it;
    return true;
}

void CardBrowseList::removeCurrent()
{
    if (hasCurrent()) {
        m_codes.erase(m_codes.begin() + m_pos);
        m_byCode.clear();
    }
}

void CardBrowseList::remove(qint64 code)
{
    const qint64 current = currentCode();
    const int keep = m_pos;
    if (!find(code)) {
        m_pos = keep;
        return;
    }
    const int gone = m_pos;
    m_codes.erase(m_codes.begin() + gone);
    m_byCode.clear();
    m_pos = current != code && keep > gone ? keep - 1 : std::min(keep, count());
}

void CardBrowseList::insert(int position, qint64 code)
{
    const int at = std::clamp(position - 1, 0, count());
    m_codes.insert(m_codes.begin() + at, code);
    m_byCode.clear();
    m_pos = at;
}
