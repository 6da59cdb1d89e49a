#pragma once
// The tutorial's steps and the objective lines, by name. The numbers are the ones the game has
// always used: `GpManager_Cloth::guiditeration` holds a step's number (scenarios read and set
// it as a number) and `GpManager_Cloth::objectives` lists the lines in this order.

#include <cstdint>

namespace sg {

/// Where the tutorial stands (`GpManager_Cloth::guiditeration`).
enum class TutorialStep : int32_t {
    PickUpBox = 0,     ///< the starter box by the door
    FillShelf = 1,     ///< its shirts onto the shirt shelf
    SetPrice = 2,      ///< the shelf's price tag, the slider
    OpenStore = 3,     ///< the sign on the door
    TakeCounter = 4,   ///< the first customer comes: the player takes the cash counter
    Serve = 5,         ///< at the counter: items scanned, payments taken
    GoToComputer = 6,  ///< the six shirts sold: stock ordered on the computer
    Ordered = 7,       ///< the order placed; the tutorial ends with its delivery
};

/// The objective line at the top of the screen (an index into `GpManager_Cloth::objectives`).
enum class Objective : int32_t {
    OrderPaid = 0,         ///< "Order paid: your boxes arrive at the door soon"
    FillShelf = 1,         ///< "Open the box and fill the shelf"
    ThrowBoxSetPrice = 2,  ///< "Throw the empty box away, then set a price"
    TapPriceTag = 3,       ///< "Tap the price tag on the shelf to set a price"
    OpenStore = 4,         ///< "Open the store at the sign on the door"
    TakeCounter = 5,       ///< "Take the cash counter: tap it"
    ScanItems = 6,         ///< "Tap each item on the counter"
    TakePayment = 7,       ///< "Take the payment the customer holds out"
    GoToComputer = 8,      ///< "Leave the counter and go to the computer"
    WaitForDelivery = 9,   ///< "Wait for your delivery at the door"
    ShelvesEmpty = 10,     ///< "The shelves are empty: order stock on the computer"
    ServeCustomers = 11,   ///< "Serve your customers and keep the shelves full"
};
inline constexpr int32_t kObjectiveCount = static_cast<int32_t>(Objective::ServeCustomers) + 1;

}  // namespace sg
