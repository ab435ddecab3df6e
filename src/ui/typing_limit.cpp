#include "typing_limit.h"

#include <QLineEdit>
#include <QValidator>

namespace qarnet {

namespace {

class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* box, int maximum) : QValidator(box), m_maximum(maximum), m_allowed(maximum)
    {
        // Every change, by the program or by typing, sets how long the text may
        // become: the maximum, or the text's own length when it is longer.
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_allowed = std::max<qsizetype>(m_maximum, text.size()); });
    }

    void allow(qsizetype length) { m_allowed = std::max<qsizetype>(m_allowed, length); }

    State validate(QString& input, int& position) const override
    {
        const qsizetype excess = input.size() - m_allowed;
        if (excess <= 0)
            return Acceptable;
        // Like a maximum length: keep what fits of the characters just
        // inserted before the cursor.
        if (position < excess)
            return Invalid;
        input.remove(position - excess, excess);
        position -= static_cast<int>(excess);
        return Acceptable;
    }

private:
    qsizetype m_maximum;
    qsizetype m_allowed;
};

}  // namespace

void limitTyping(QLineEdit* box, int maximum)
{
    box->setValidator(new TypingLimit(box, maximum));
}

void setWholeText(QLineEdit* box, const QString& text)
{
    if (auto* limit = dynamic_cast<TypingLimit*>(const_cast<QValidator*>(box->validator())))
        limit->allow(text.size());
    box->setText(text);
}

}  // namespace qarnet
