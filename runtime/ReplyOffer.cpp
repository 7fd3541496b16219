#include "runtime/ReplyOffer.h"
#include <utility>

ReplyOffer::ReplyOffer(fw::Text path, fw::ReplaceOptions options, Form form)
    : path_(std::move(path)), options_(options), form_(form) {
    Offered() = this;
}

ReplyOffer::~ReplyOffer() {
    if (Offered() == this) Offered() = nullptr;
    if (Active() == this) Active() = nullptr;
}

ReplyOffer::Dispatching::Dispatching(bool plain) : outer_(Active()) {
    Active() = plain ? Offered() : nullptr;
    Offered() = nullptr;
}

ReplyOffer::Dispatching::~Dispatching() {
    Active() = outer_;
}

ReplyOffer* ReplyOffer::Take() {
    return std::exchange(Active(), nullptr);
}

ReplyOffer*& ReplyOffer::Offered() {
    static ReplyOffer* offered = nullptr;
    return offered;
}

ReplyOffer*& ReplyOffer::Active() {
    static ReplyOffer* active = nullptr;
    return active;
}
