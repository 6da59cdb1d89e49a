#pragma once
// The cash counter: the player steps behind it to serve customers, scans their items into the
// bill and takes cash (giving exact change from the till) or card (typed on the keypad).

#include <string>
#include <vector>

#include "platform/object/Component.h"

namespace sg {

class GpManager_Cloth;
class Text;

class CashCounterHandler_Cloth : public Behaviour<CashCounterHandler_Cloth> {
public:
    SG_COMPONENT(CashCounterHandler_Cloth);
    static void describe(ClassBuilder<CashCounterHandler_Cloth>& b);

    /// The counter of the current scene (set when it is created).
    static Ref<CashCounterHandler_Cloth> Inst;

    Ref<GameObject> CashPaymentPanel;
    Ref<GameObject> CardPaymentPanel;
    Ref<GameObject> paymentsuccess_msg;
    Ref<GameObject> CashPaymentPaneltxt;
    Ref<GameObject> CardPaymentPaneltxt;
    Ref<Text> Receivepayment_txt;
    Ref<Text> Changecash_txt;
    Ref<Text> Givencash_txt;
    float totalbill_ = 0.0f;
    float change = 0.0f;
    Ref<Text> TotalCash_txt;
    std::vector<Ref<GameObject>> products;           ///< 16 counter item templates
    std::vector<Ref<GameObject>> Positions_p;        ///< money spots: 0, 1 notes; 2, 3 coins
    std::vector<Ref<GameObject>> product_Positions;  ///< one spot per counter item
    int32_t placeproducts_billcounter = 0;
    Ref<GameObject> currentcustomer;  ///< the customer figure being served
    std::vector<Ref<GameObject>> cashobj;
    std::vector<Ref<GameObject>> Coinsobj;
    std::vector<Ref<GameObject>> cashgiven;
    Ref<GameObject> Inst_pos;
    Ref<GameObject> bagIncashCounter;
    int32_t randompayment_method = 0;
    float givencash = 0.0f;
    double d1 = 0.0;
    double d2 = 0.0;
    int32_t cashnumber = 0;
    int32_t coinnumber = 2;

    void IntractWith_();
    void checked_picked();
    void cashpay();
    void carpay();
    void calculatedcashpayment();
    void notes(float notevalues);
    void coins(float coinsvaluess);
    void addcash_table(int32_t cash);
    void addcoin_table(int32_t coin);
    void colorchnagetext();
    void okcheck();
    void Reset();
    void paymentsuccess();
    void paymentsuccess_card();

    /// The customer hands over `amount`: shows it and the change due, and sets `d1`.
    /// (`calculatedcashpayment` draws the amount; a scenario or test may hand over its own.)
    void handOver(float amount);

    void awake() override;

private:
    /// Lays a copy of `original` on the counter at `Inst_pos` and counts it as given.
    void layMoney(const Ref<GameObject>& original);
    void clearGivenMoney();
    /// The customer being served walks on with its bag; the spawner is asked for the next one.
    /// `emptyHanded`: the customer's carried count goes back to 0 (a cash sale).
    void sendCustomerOff(bool emptyHanded);
    void playOnCustomer(const std::string& state) const;
    /// Counts the bill as a sale (cash, level progress, level) under a new sale ticket that
    /// the paying customer holds.
    void countSale(GpManager_Cloth* gm);
    /// A payment taken, by cash or card: the sale counted, the bill and the payment's panel
    /// cleared, the customer sent off with its bag.
    void completePayment(bool byCash);
};

}  // namespace sg
