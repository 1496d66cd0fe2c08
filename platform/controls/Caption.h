#pragma once
// A caption (QLabel) whose size hints are measured once per text and look and shared by every
// caption of the process: windows made for each action show the same captions each time, and a
// caption of a field shows the same values again and again, so laying out a window measures
// each distinct text once. Captions with a picture, a movie, rich text, word wrap or a buddy, and
// empty ones (QLabel sizes a caption that never had a text apart from one whose text was cleared), are
// measured by QLabel itself each time, and so is one styled by a style sheet.
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>

#include <utility>

class QStyle;

namespace platform::controls {

class Caption : public QLabel {
public:
    explicit Caption(QWidget *parent = nullptr) : QLabel(parent) {}
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Everything a plain caption's size depends on.
    struct Look {
        QString text;
        QFont font;
        const QStyle *style = nullptr;
        int textFormat = 0, interaction = 0, alignment = 0, margin = 0, indent = 0, frameStyle = 0, lineWidth = 0,
            midLineWidth = 0;
        QMargins margins;
        QSize minimum;
        int dpiX = 0, dpiY = 0;
        bool operator==(const Look &o) const;
    };

private:
    // The preferred and minimum sizes, from the shared measures when the caption may use them.
    std::pair<QSize, QSize> hints() const;
    // The look last measured and its sizes.
    mutable Look m_look;
    mutable std::pair<QSize, QSize> m_hints;
    mutable bool m_measured = false;
};

size_t qHash(const Caption::Look &look, size_t seed = 0);

} // namespace platform::controls
