/*
 * Names the game's audio clips as compile-time string constants and gathers the same constants, in
 * the same order, into the array All. Code can play a clip by its constant, or walk All to treat
 * the clips as a set. Nothing ties the two lists together, so a new constant has to be added in
 * both places. The strings are the lookup keys and the identifiers are only for C++ code, so
 * renaming an identifier changes no clip, while editing a string does.
 */
#pragma once

#include <array>
#include <string_view>

namespace tolvaro {

// Every sound and music name the game plays (clip names in the "audios" bundle).
// BubbleBoomBase is a prefix: its users append a number, as the reels do with "slot_spin_" and
// "slot_stop_".
struct AudioNames {
    // Static constexpr members are implicitly inline, so many source files can include this header
    // without a separate definition. The views point at string literals, which live for the whole
    // program, so a copied view stays valid.
    static constexpr std::string_view BgmIsland = "bgm_island";
    static constexpr std::string_view BgmAction = "bgm_action";
    static constexpr std::string_view Popup = "popup";
    static constexpr std::string_view Button = "button";
    static constexpr std::string_view ClickSpin = "click_spin";
    // This string has no trailing underscore, unlike the "slot_spin_" prefix the reels number.
    // Appending 3 here would give "slot_spin3", not "slot_spin_3".
    static constexpr std::string_view SlotSpin = "slot_spin";
    static constexpr std::string_view SlotStop = "slot_stop";
    static constexpr std::string_view RaidDig = "raid_dig";
    static constexpr std::string_view AttackBomb = "attack_bomb";
    static constexpr std::string_view AttackFly = "attack_fly";
    static constexpr std::string_view AttackHit = "attack_hit";
    static constexpr std::string_view AttackDefense = "attack_defense";
    static constexpr std::string_view BuildCost = "build_cost";
    // The underscore in Build_Ing belongs to the identifier as well as to the string, so code has
    // to spell it that way.
    static constexpr std::string_view Build_Ing = "build_ing";
    static constexpr std::string_view BuildStar = "build_star";
    static constexpr std::string_view MultiBet = "multi_bet";
    static constexpr std::string_view GetSmallCoin = "get_small_coin";
    static constexpr std::string_view GetMediumCoin = "get_medium_coin";
    static constexpr std::string_view GetBigCoin = "get_big_coin";
    static constexpr std::string_view ChangeBet = "change_bet";
    // EffectFlySpinController::Sound returns this same string as its own literal, so a changed
    // clip name has to be changed there too.
    static constexpr std::string_view CollectSpin = "collect_spin";
    static constexpr std::string_view ShieldObtain = "shield_obtain";
    static constexpr std::string_view ShieldBreak = "shield_break";
    static constexpr std::string_view ShieldAppear = "shield_appear";
    static constexpr std::string_view ShiledFly = "shield_fly";
    static constexpr std::string_view SpinAnim = "spin_anim";
    static constexpr std::string_view GoAttack = "go_attack";
    static constexpr std::string_view GoRaid = "go_raid";
    // The string shares no word order with the identifier, so a search for the clip has to use
    // "action_result_appear".
    static constexpr std::string_view AttackRaidResultShow = "action_result_appear";
    static constexpr std::string_view RaidNoCoins = "raid_no_coins";
    // EffectFlyCoinController::Sound repeats this string as a literal instead of using the
    // constant; keep the two equal.
    static constexpr std::string_view CoinFly = "coin_fly";
    static constexpr std::string_view SeaSound = "sea_sound";
    static constexpr std::string_view IslandFinishFireworks = "island_finish_fireworks";
    static constexpr std::string_view OpenBox = "open_box";
    static constexpr std::string_view FlagPlant = "flag_plant";
    static constexpr std::string_view SymbolFly = "symbol_fly";
    static constexpr std::string_view ActReward = "act_reward";
    static constexpr std::string_view ActRewardClose = "act_reward_close";
    static constexpr std::string_view CardChestAppear = "card_chest_appear";
    static constexpr std::string_view CardFly = "card_fly";
    // The pack clips write "cardpack" as one word while the chest clips write "card_chest" as two,
    // so a string can't be derived from its identifier by a fixed rule.
    static constexpr std::string_view CardPackReward = "cardpack_reward";
    static constexpr std::string_view CardChestOpen = "card_chest_open";
    static constexpr std::string_view CardPackOpen = "cardpack_open";
    // "giftbox" is one word in both gift box strings, although OpenBox's "open_box" splits its
    // words.
    static constexpr std::string_view OpenGiftBox = "open_giftbox";
    static constexpr std::string_view GiftBoxReward = "giftbox_reward";
    static constexpr std::string_view EquipChange = "equip_change";
    static constexpr std::string_view EquipDown = "equip_down";
    static constexpr std::string_view EquipFinish = "equip_finish";
    static constexpr std::string_view EquipFly = "equip_fly";
    static constexpr std::string_view EquipMerge = "equip_merge";
    static constexpr std::string_view EquipUp = "equip_up";
    static constexpr std::string_view Awesome = "awesome";
    // The capital R is part of the name: string_view comparison is case-sensitive, so
    // "wheel_getreward" would not be equal to it.
    static constexpr std::string_view WheelGetReward = "wheel_getReward";
    static constexpr std::string_view WheelRoll = "wheel_roll";
    // The string ends in "floating" where the identifier ends in Float.
    static constexpr std::string_view WheelCoinFloat = "wheel_coin_floating";
    static constexpr std::string_view WheelCoinFly = "wheel_coin_fly";
    static constexpr std::string_view DailyBonusStar = "dailybonus_star";
    static constexpr std::string_view PetEggBreak = "pet_egg_break";
    static constexpr std::string_view PetHatch = "pet_hatch";
    static constexpr std::string_view PetEatFood = "pet_eat_food";
    static constexpr std::string_view PetEatXp = "pet_eat_xp";
    static constexpr std::string_view PetLevelUp = "pet_level_up";
    static constexpr std::string_view PetParrotSkill = "pet_parrot_skill";
    static constexpr std::string_view PetSharkSkill = "pet_shark_skill";
    static constexpr std::string_view PetParrotClick = "pet_parrot_click";
    static constexpr std::string_view PetSharkClick = "pet_shark_click";
    static constexpr std::string_view PetTurtleClick = "pet_turtle_click";
    static constexpr std::string_view ExpIncrease = "exp_increase";
    static constexpr std::string_view CardsBoomAppear = "cards_boom_appear";
    static constexpr std::string_view CardsBoomFly = "cards_boom_fly";
    // The trailing underscore lets a number follow directly: "bubble_boom_" with 2 gives
    // "bubble_boom_2". Build a std::string from the view first, then append.
    static constexpr std::string_view BubbleBoomBase = "bubble_boom_";
    static constexpr std::string_view BigWin = "big_win";
    static constexpr std::string_view CoinUpdate = "coin_update";
    static constexpr std::string_view SymbolWheel = "symbol_wheel";
    static constexpr std::string_view SymbolPirate = "symbol_pirate";
    static constexpr std::string_view FireballBlast = "fireball_blast";
    static constexpr std::string_view FireballFire = "fireball_fire";
    static constexpr std::string_view FireballFly = "fireball_fly";
    static constexpr std::string_view CollectReward = "collect_reward";
    // "levelup" has no inner underscore here, while PetLevelUp's string has one: "pet_level_up".
    static constexpr std::string_view BattlePassLevelUp = "battlepass_levelup";

    // Element type and length are deduced from the list, so adding an entry needs no count to be
    // updated. The array has to stay below the constants, because a static member's initializer
    // sees only names declared before it. BubbleBoomBase is in the list too, so code that walks
    // All meets one entry that is a prefix and not a complete clip name.
    static constexpr std::array All = {
        BgmIsland,
        BgmAction,
        Popup,
        Button,
        ClickSpin,
        SlotSpin,
        SlotStop,
        RaidDig,
        AttackBomb,
        AttackFly,
        AttackHit,
        AttackDefense,
        BuildCost,
        Build_Ing,
        BuildStar,
        MultiBet,
        GetSmallCoin,
        GetMediumCoin,
        GetBigCoin,
        ChangeBet,
        CollectSpin,
        ShieldObtain,
        ShieldBreak,
        ShieldAppear,
        ShiledFly,
        SpinAnim,
        GoAttack,
        GoRaid,
        AttackRaidResultShow,
        RaidNoCoins,
        CoinFly,
        SeaSound,
        IslandFinishFireworks,
        OpenBox,
        FlagPlant,
        SymbolFly,
        ActReward,
        ActRewardClose,
        CardChestAppear,
        CardFly,
        CardPackReward,
        CardChestOpen,
        CardPackOpen,
        OpenGiftBox,
        GiftBoxReward,
        EquipChange,
        EquipDown,
        EquipFinish,
        EquipFly,
        EquipMerge,
        EquipUp,
        Awesome,
        WheelGetReward,
        WheelRoll,
        WheelCoinFloat,
        WheelCoinFly,
        DailyBonusStar,
        PetEggBreak,
        PetHatch,
        PetEatFood,
        PetEatXp,
        PetLevelUp,
        PetParrotSkill,
        PetSharkSkill,
        PetParrotClick,
        PetSharkClick,
        PetTurtleClick,
        ExpIncrease,
        CardsBoomAppear,
        CardsBoomFly,
        BubbleBoomBase,
        BigWin,
        CoinUpdate,
        SymbolWheel,
        SymbolPirate,
        FireballBlast,
        FireballFire,
        FireballFly,
        CollectReward,
        BattlePassLevelUp,
    };
};

}  // namespace tolvaro
