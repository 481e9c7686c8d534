#include "ui/dialogs/CSXButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

const QRgb white = qRgb(255, 255, 255);

} // namespace

CSXButton::CSXButton(QWidget* parent) : QPushButton(parent) {}

bool CSXButton::setPicture(const QImage& picture, int width, int height)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return false;
    m_picture = picture.convertToFormat(QImage::Format_RGB32)
                    .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_pictureWidth = width;
    m_pictureHeight = height;
    update();
    return true;
}

QRect CSXButton::pictureRect() const
{
    const int pressed = isDown() ? 1 : 0;
    return QRect((width() - m_pictureWidth) / 2 + pressed,
                 (height() - m_pictureHeight) / 2 + pressed, m_pictureWidth, m_pictureHeight);
}

// White is the picture's background: it shows the button face through, which the style may
// paint as a gradient rather than one colour.
QImage CSXButton::normalPicture() const
{
    QImage picture = m_picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::replace(line, line + picture.width(), white, qRgba(0, 0, 0, 0));
    }
    return picture;
}

// The classic disabled look: every pixel that is not white drawn in the highlight colour one
// pixel down and right, then in the shadow colour in its place; white stays see-through.
QImage CSXButton::disabledPicture() const
{
    QImage picture(m_picture.width() + 1, m_picture.height() + 1, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const QRgb highlight = palette().color(QPalette::Light).rgb();
    const QRgb shadow = palette().color(QPalette::Dark).rgb();
    for (const auto& [colour, offset] : {std::pair{highlight, 1}, std::pair{shadow, 0}}) {
        for (int y = 0; y < m_picture.height(); ++y) {
            for (int x = 0; x < m_picture.width(); ++x) {
                if (m_picture.pixel(x, y) != white)
                    picture.setPixel(x + offset, y + offset, colour);
            }
        }
    }
    return picture;
}

QRect CSXButton::focusRect() const
{
    const int smaller = std::min(width(), height());
    const int inset = smaller >= 16 ? 3 : smaller / 4;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void CSXButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton frame;
    frame.initFrom(this);
    frame.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    frame.state &= ~QStyle::State_HasFocus; // the focus rectangle is drawn below, inset
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &frame, &painter, this);

    if (!m_picture.isNull())
        painter.drawImage(pictureRect().topLeft(),
                          isEnabled() ? normalPicture() : disabledPicture());

    if (isEnabled() && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = focusRect();
        focus.backgroundColor = palette().color(QPalette::Button);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
