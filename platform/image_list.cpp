/*
 * Keeps the pictures in order and emits Changed after every change of size or contents, even when
 * a new size equals the old one. Image throws for an index outside the list, while Icon gives an
 * empty icon instead.
 */
#include "platform/image_list.h"

#include <stdexcept>

TImageList::TImageList(QObject *owner, int width, int height) : QObject(owner), width_(width), height_(height) {}

void TImageList::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
    emit Changed();
}

const QPixmap &TImageList::Image(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("Image index (" + std::to_string(index) + ") out of bounds");
    return images_[static_cast<std::size_t>(index)];
}

QIcon TImageList::Icon(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return QIcon(images_[static_cast<std::size_t>(index)]);
}

int TImageList::Add(const QPixmap &image)
{
    images_.push_back(image);
    emit Changed();
    return Count() - 1;
}

void TImageList::Clear()
{
    images_.clear();
    emit Changed();
}

void TImageList::Assign(const TImageList &other)
{
    // Assigning a list to itself returns at once, without emitting Changed.
    if (&other == this)
        return;
    width_ = other.width_;
    height_ = other.height_;
    images_ = other.images_;
    emit Changed();
}
