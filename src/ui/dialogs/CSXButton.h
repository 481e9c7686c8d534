#pragma once

#include <QImage>
#include <QPushButton>

// A push button that shows a picture instead of a caption: white in the picture lets the
// button face show through, the picture moves one pixel right and down while the button is held,
// and a disabled button shows it embossed.
class CSXButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CSXButton(QWidget* parent);

    // Takes `picture` scaled to `width` x `height`; false (and no picture) for an empty image.
    bool setPicture(const QImage& picture, int width, int height);

    // Where the picture is drawn in the current state, for the look to be checked.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage normalPicture() const;
    QImage disabledPicture() const;
    QRect focusRect() const;

    QImage m_picture; // scaled, white kept
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
};
