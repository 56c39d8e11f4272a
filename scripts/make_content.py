#!/usr/bin/env python3
"""Writes the game's bundled default content into content/.

The content is data: the game's tuning values, catalogues and rules. This
script is where the designer's choices are written down once, so that the
tables agree with each other (every tier, product, transaction, pack and
difficulty named by one table exists in the tables that define it). Edit the
choices here, run the script, and commit the files it writes:

    scripts/make_content.py            # writes content/
    scripts/make_content.py --check    # fails when content/ differs from what it would write

Layout written:
    content/Configurations/table_<Name>.json      the sixty game tables
    content/Configurations/table_qbx.<name>.json  the wallet's twelve tables
    content/DataAssets/<Collection>.json          data-asset collections
    content/Resources/<Name>.json                 plain data assets
    content/Localization/<code>_text.json         one language's texts by localisation key
    content/Campaigns/CampaignsInfo.json          the promotions' package list
    content/Campaigns/<campaign>/<offer>.json     one offer configuration each
    content/Campaigns/CorvaLayoutDelegateDisplayTypes.json  the promotions' display types
    content/Environments/<Environment>.json       the ad services' ids and the analytics intake of one build environment
    content/Analytics/<Twin>.json                 one analytics event twin: its event and property values
"""

import argparse
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# ---------------------------------------------------------------------------
# Tiers (leagues). The tier id is also the localisation key of its name.

TIERS = ["tier1", "tier2", "tier3", "tier4", "tier5", "tier6"]
TIER_LEVEL_UNLOCK = [1, 4, 8, 12, 17, 23]
TIER_ENTRY_FEE = [50, 150, 400, 1000, 2500, 6000]  # coins
TIER_BOT_RATING = [1000, 1200, 1400, 1600, 1800, 2000]
# points to win a set, point lead, sets to win, set lead, set break (s), audience
TIER_RULES = [
    (5, 2, 1, 1, 0, 24),
    (7, 2, 1, 1, 0, 40),
    (5, 2, 2, 1, 15, 60),
    (7, 2, 2, 1, 15, 80),
    (9, 2, 2, 1, 20, 110),
    (11, 2, 2, 1, 20, 150),
]

RARITIES = ["Common", "Rare", "Epic", "Legendary"]

# The product the extra card of a pack opening shows until its rewarded ad's
# prize arrives: a character product of no character, so it is never given,
# and its card is shown with the icon hidden.
EXTRA_CARD_PLACEHOLDER = "character_01"

# ---------------------------------------------------------------------------
# Characters: id (= product), rarity, unlock tier, ability id, premium,
# start levels (force, speed, jump, stamina, skill).

CHARACTERS = [
    ("character_ace", "Common", "tier1", 0, False, (2, 2, 2, 2, 1)),
    ("character_blaze", "Common", "tier1", 1, False, (3, 1, 2, 1, 2)),
    ("character_luna", "Rare", "tier2", 0, False, (1, 3, 3, 2, 2)),
    ("character_titan", "Rare", "tier3", 1, False, (4, 1, 1, 3, 2)),
    ("character_volt", "Epic", "tier4", 2, False, (2, 4, 2, 2, 3)),
    ("character_nova", "Legendary", "tier5", 2, True, (3, 3, 3, 3, 4)),
]
ABILITIES = [(0, "Rare"), (1, "Epic"), (2, "Legendary")]

# Equipment: tab -> [(id, rarity, unlock tier)], and the stats a tab raises.
# Each tab's first piece is its default piece, whose id the code fixes.
TABS = {
    "Jersey": [("jersey_001", "Common", "tier1"), ("jersey_flash", "Rare", "tier2"),
               ("jersey_royal", "Epic", "tier4")],
    "Wrists": [("wrists_001", "Common", "tier1"), ("wrists_grip", "Rare", "tier3"),
               ("wrists_titan", "Epic", "tier5")],
    "Shoes": [("shoes_001", "Common", "tier1"), ("shoes_sprint", "Rare", "tier2"),
              ("shoes_rocket", "Epic", "tier4")],
    "Shorts": [("shorts_001", "Common", "tier1"), ("shorts_flex", "Rare", "tier3"),
               ("shorts_aero", "Epic", "tier5")],
    "RacketFrame": [("racket_frame_001", "Common", "tier1"), ("racket_carbon", "Rare", "tier2"),
                    ("racket_phoenix", "Epic", "tier4")],
}
STATS = ["force", "speed", "jump", "stamina", "skill"]
# The stats each tab raises, in upgrade order.
TAB_STATS = {
    "Jersey": ["stamina", "skill"],
    "Wrists": ["force", "skill"],
    "Shoes": ["speed", "jump"],
    "Shorts": ["jump", "stamina"],
    "RacketFrame": ["force", "skill"],
}
TAB_SETTING_KEYS = {"Characters": "character", "Jersey": "jersey", "Wrists": "wrists", "Shoes": "shoes",
                    "Shorts": "shorts", "RacketFrame": "racket_frame"}

MAX_ITEM_LEVEL = 10
MAX_STAT_LEVEL = 30
# Level-up price to level L (cards, coins) for a common item; rarer items
# need fewer cards and more coins.
UPGRADE_CARDS = {1: 10, 2: 5, 3: 10, 4: 20, 5: 40, 6: 80, 7: 150, 8: 300, 9: 500, 10: 800}
UPGRADE_COINS = {1: 0, 2: 50, 3: 120, 4: 250, 5: 500, 6: 1000, 7: 2000, 8: 4000, 9: 8000, 10: 15000}
CARD_FACTOR = {"Common": 1.0, "Rare": 0.6, "Epic": 0.35, "Legendary": 0.2}
COIN_FACTOR = {"Common": 1.0, "Rare": 1.5, "Epic": 2.0, "Legendary": 3.0}

# Consumables: (product, effect type, effect amount, rarity, price in coins).
CONSUMABLES = [("RareStaminaDrink", "stamina_boost", 30, "Rare", 40),
               ("CommonEnergySnack", "energy_boost", 1, "Common", 60)]
# The wallet transactions of a consumable are these prefixes followed by its
# product name, with no separator.
CONSUMABLE_PURCHASE_PREFIX = "BuyConsumable"
CONSUMABLE_USE_PREFIX = "Consumable"

# Card packs: per tier a basic, a silver and a gold pack; six premium packs
# and the crown pack bought with gems; ten first-time packs. Types: (id,
# unlock seconds, break-lock minutes multiplier).
PACK_TYPES = [("basic", 900, 6), ("silver", 3600, 5), ("gold", 14400, 4), ("premium", 0, 0), ("ftue", 10, 1)]
# (id, visual, gem price, coins (min, max), cards, guaranteed (common, rare, epic, legendary))
PREMIUM_PACKS = [("pack_premium_super", "visual_super", 150, (500, 800), 20, (0, 5, 2, 0)),
                 ("pack_premium_mega", "visual_mega", 400, (1000, 1500), 40, (0, 8, 4, 1)),
                 ("pack_premium_ultra", "visual_ultra", 900, (2000, 3000), 70, (0, 14, 7, 2)),
                 ("pack_premium_super_small", "visual_super", 80, (250, 400), 10, (0, 3, 1, 0)),
                 ("pack_premium_mega_small", "visual_mega", 200, (500, 750), 20, (0, 4, 2, 0)),
                 ("pack_premium_ultra_small", "visual_ultra", 450, (1000, 1500), 35, (0, 7, 3, 1)),
                 ("pack_crown", "visual_crown", 1200, (3000, 5000), 90, (0, 18, 9, 3))]
FTUE_PACKS = 10

# The visual sets of the packs: (id, localisation tag of the pack's name, glow
# colour, gold opening animation), at the fixed item identifiers of the code.
PACK_VISUALS = [("Basic", "visual_basic", "gacha_basic_pack", [0.75, 0.8, 0.85, 1], False),
                ("Silver", "visual_silver", "gacha_silver_pack", [0.8, 0.85, 0.95, 1], False),
                ("Gold", "visual_gold", "gacha_golden_pack", [1.0, 0.82, 0.3, 1], True),
                ("Ultra", "visual_ultra", "gacha_ultra_pack", [0.95, 0.35, 0.9, 1], True),
                ("Super", "visual_super", "gacha_super_pack", [0.3, 0.7, 1.0, 1], False),
                ("Mega", "visual_mega", "gacha_mega_pack", [0.6, 0.35, 1.0, 1], True),
                ("Free", "visual_free", "gacha_free_pack", [0.5, 0.95, 0.6, 1], False),
                ("Crown", "visual_crown", "gacha_crown_pack", [1.0, 0.9, 0.45, 1], True)]

GEM_PACKS = [("gems_small", 80, "price_tier_1", 99), ("gems_medium", 500, "price_tier_5", 499),
             ("gems_large", 1200, "price_tier_10", 999)]

LEVELS = 30


def ceil_int(value):
    return int(math.ceil(value - 1e-9))


def upgrade_price(rarity, level):
    cards = max(1, ceil_int(UPGRADE_CARDS[level] * CARD_FACTOR[rarity]))
    coins = int(UPGRADE_COINS[level] * COIN_FACTOR[rarity])
    return cards, coins


def required_xp(level):
    # Total experience at which `level` is reached; level 1 at 0.
    return 0 if level == 1 else int(round(100 * (level - 1) ** 1.6 / 10.0)) * 10


# ---------------------------------------------------------------------------
# The wallet: products, bundles, costs and transactions, collected as the
# game tables name them.

class Wallet:
    def __init__(self):
        self.products = []
        self.product_names = set()
        self.bundles = []
        self.bundle_products = []
        self.costs = []
        self.products_costs = []
        self.transactions = []
        self.transaction_names = set()
        self.inapps = []
        self.inapp_costs = []
        self.price_tiers = []
        self.price_tier_locales = []

    def product(self, name, type_, analytics=None):
        assert name not in self.product_names, name
        self.product_names.add(name)
        self.products.append({"name": name, "type": type_, "external_product_identifier": None,
                              "analytics_tag": analytics or name, "value_in_units": 0})

    def bundle(self, name, values):
        self.bundles.append({"name": name})
        for product, prop, value in values:
            assert product in self.product_names, product
            self.bundle_products.append({"bundle_name": name, "product_name": product,
                                         "property_name": prop, "value": value})

    def cost(self, name, values):
        self.costs.append({"name": name})
        for product, prop, value in values:
            assert product in self.product_names, product
            self.products_costs.append({"cost_name": name, "product_name": product,
                                        "property_name": prop, "value": value})

    def transaction(self, name, gives, takes, cost_type="product", claims_limit=None, cost_name=None,
                    bundle_name=None):
        assert name not in self.transaction_names, name
        self.transaction_names.add(name)
        if bundle_name is None:
            bundle_name = "bundle_" + name if gives else "bundle_nothing"
            if gives:
                self.bundle(bundle_name, gives)
        if cost_name is None:
            cost_name = "cost_" + name if takes else "cost_free"
            if takes:
                self.cost(cost_name, takes)
        self.transactions.append({"name": name, "bundle_name": bundle_name, "cost_name": cost_name,
                                  "cost_type": cost_type, "condition_expression": None,
                                  "bundle_override_expression": None, "cost_override_expression": None,
                                  "claims_limit": claims_limit, "analytics_tag": name})


def build(out):
    wallet = Wallet()
    for name in ["coin", "gem"]:
        wallet.product(name, "currency")
    wallet.product("xp", "progression")
    wallet.bundle("bundle_nothing", [])
    wallet.cost("cost_free", [])

    character_ids = [c[0] for c in CHARACTERS]
    equipment = [(tab, item, rarity, tier) for tab, items in TABS.items() for item, rarity, tier in items]
    for cid in character_ids:
        wallet.product(cid, "character")
    for tab, item, rarity, tier in equipment:
        wallet.product(item, "equipment")
    for name, *_ in CONSUMABLES:
        wallet.product(name, "consumable")

    packs = []  # (id, type, visual, loot group, transaction, rules)
    for index, tier in enumerate(TIERS):
        n = index + 1
        basic_rules = [("coin", 10 * n, 20 * n, (0, 0, 0, 0)), ("card", 0, 2 + n, (1, 0, 0, 0))]
        packs.append(("pack_%s_basic" % tier, "basic", "visual_basic", tier, None, basic_rules))
        silver_rules = [("coin", 20 * n, 40 * n, (0, 0, 0, 0)),
                        ("card", 0, 3 + n, (0, 1 if n >= 2 else 0, 1 if n >= 4 else 0, 0))]
        gold_rules = [("coin", 60 * n, 120 * n, (0, 0, 0, 0)), ("gem", 2, 5, (0, 0, 0, 0)),
                      ("card", 0, 4 + 2 * n, (0, 2, 1 if n >= 3 else 0, 0)),
                      ("card", 0, 2, (0, 0, 0, 1 if n >= 5 else 0))]
        packs.append(("pack_%s_silver" % tier, "silver", "visual_silver", tier, None, silver_rules))
        packs.append(("pack_%s_gold" % tier, "gold", "visual_gold", tier, None, gold_rules))
    for pack_id, visual, gem_price, (coin_min, coin_max), cards, guaranteed in PREMIUM_PACKS:
        rules = [("coin", coin_min, coin_max, (0, 0, 0, 0)), ("card", 0, cards, guaranteed)]
        packs.append((pack_id, "premium", visual, "premium", "buy_" + pack_id, rules))
    for n in range(1, FTUE_PACKS + 1):
        rules = [("coin", 10 * n, 10 * n, (0, 0, 0, 0)), ("card", 0, 2 + n // 4, (1, 1 if n >= 5 else 0, 0, 0))]
        packs.append(("pack_ftue_%d" % n, "ftue", "visual_free", "tier1", None, rules))
    for pack in packs:
        wallet.product(pack[0], "gacha")
    wallet.product(EXTRA_CARD_PLACEHOLDER, "character")

    # ---- game tables: match rules, tiers and bots ----
    out["GameplayPhysics"] = [{"id": 0, "dampeningEffect": 0.35}]
    # Values the simulation's own tuning defaults also hold (court back limit,
    # shuttle radius, rematch chance), and two flow values of the game.
    out["GameplaySettings"] = [
        {"id": "courtBackLimit", "value": 6},
        {"id": "featherRadius", "value": 0.53},
        {"id": "rematchChance", "value": 0.35},
        {"id": "totalMatchesToSkipSetBreak", "value": 3},
        {"id": "maximumDurationOfMatchForDraw", "value": 10},
    ]
    out["GameplayTierSettings"] = [
        {"id": tier, "points_to_win_set": r[0], "point_difference_to_win_set": r[1], "sets_to_win": r[2],
         "set_difference_to_win_match": r[3], "set_break_duration": r[4], "match_audience": r[5],
         "max_stamina": 100}
        for tier, r in zip(TIERS, TIER_RULES)]
    out["TierInfo"] = [
        {"id": tier, "order": i, "levelUnlock": TIER_LEVEL_UNLOCK[i], "entryFee": "entry_fee_" + tier,
         "prizeDisplayAmount": 2 * TIER_ENTRY_FEE[i], "botRecommendedRating": TIER_BOT_RATING[i],
         "botFirstMatchRatingNerf": -0.25, "xpLoss": 0}
        for i, tier in enumerate(TIERS)]
    for i, tier in enumerate(TIERS):
        wallet.transaction("entry_fee_" + tier, [], [("coin", "amount", TIER_ENTRY_FEE[i])])
    out["CorvaTierInfo"] = [{"id": tier} for tier in TIERS]
    out["TierSelectorConstants"] = [{"id": 0, "coinPercentageInWallet": 0.3}]
    out["BotGeneralSettings"] = [{"id": 0, "levelRange": 2, "equipmentRestrictionMaxLevel": 6,
                                  "equipmentRestrictionMaxTier": "tier2", "streakDeltaGameWon": 1,
                                  "streakDeltaGameLost": -1, "streakDailyDecrease": 1,
                                  "streakMaximumDailyDecrease": 3}]
    bot_names = [("ShuttleQueen", "GB"), ("NetNinja", "US"), ("Feathers", "DE"), ("SmashBro", "BR"),
                 ("DropShotDan", "FR"), ("Rallymaster", "ES"), ("Kiko", "JP"), ("Minji", "KR"),
                 ("Arjun_07", "IN"), ("Putri", "ID"), ("Lee Wei", "MY"), ("Somchai", "TH"),
                 ("Viktor", "DK"), ("Marta", "PL"), ("Luca", "IT"), ("Emre", "TR")]
    out["BotProfiles"] = [{"id": i, "name": name, "countryCode": country, "pictureId": "bot_%02d" % (i + 1)}
                          for i, (name, country) in enumerate(bot_names)]
    # difficulty: miss, action delay, start delay, position delay, reaction frames, shot frames, stop frames,
    # clear shot, clear smash, drop smash, jump smash, smart, low-stamina smash, threshold, super-smash reply,
    # offensive, post-shot offset, ability delay range, snack, drink offset, excitement
    difficulties = [
        ("easy", 0.35, 0.30, 0.30, 0.30, 12, 8, 10, 0.55, 0.25, 0.20, 0.10, 0.10, 0.20, 0.40, 0.20, 0.25,
         0.35, (4, 8), 0.3, 0.1, 0.3),
        ("normal", 0.20, 0.20, 0.20, 0.20, 8, 6, 7, 0.55, 0.45, 0.35, 0.25, 0.20, 0.35, 0.35, 0.45, 0.40,
         0.25, (3, 6), 0.5, 0.2, 0.5),
        ("hard", 0.10, 0.10, 0.10, 0.10, 5, 4, 5, 0.60, 0.65, 0.50, 0.45, 0.35, 0.50, 0.30, 0.65, 0.55,
         0.15, (2, 4), 0.7, 0.3, 0.7),
        ("expert", 0.04, 0.05, 0.05, 0.05, 3, 2, 3, 0.60, 0.80, 0.65, 0.65, 0.50, 0.65, 0.25, 0.85, 0.70,
         0.10, (1, 3), 0.9, 0.4, 0.9),
    ]
    bots = []
    for d in difficulties:
        for variant in range(2):
            # The second row of a difficulty plays a little more aggressively.
            lean = 0.05 * variant
            bots.append({
                "id": len(bots), "difficulty": d[0], "missChance": d[1], "missActionDelayChance": d[2],
                "missStartDelayChance": d[3], "missPositionOffsetChance": d[4], "startReactionFrameDelay": d[5],
                "startShotFrameDelay": d[6], "stopMoveFrameDelay": d[7],
                "clearShotChance": round(d[8] - lean, 2), "clearSmashChance": round(d[9] + lean, 2),
                "dropSmashChance": round(d[10] + lean, 2), "jumpSmashChance": round(d[11] + lean, 2),
                "smartShotChance": d[12], "lowStaminaSmashChance": d[13], "lowStaminaSmashThreshold": d[14],
                "responseSuperSmashAbilityChance": d[15], "offensiveLevel": round(d[16] + lean, 2),
                "postShotOffset": d[17], "minAbilityDelay": d[18][0], "maxAbilityDelay": d[18][1],
                "consumeSnackChance": d[19], "consumeDrinkChanceOffset": d[20], "excitementLevel": d[21],
                "defaultPosition": 0.5})
    out["BotsSettings"] = bots
    chances = [(80, 20, 0, 0, 0, 0, False), (40, 45, 15, 0, 0, 0, False), (10, 35, 40, 15, 0, 0, True),
               (0, 15, 35, 35, 15, 0, True), (0, 0, 20, 40, 30, 10, True), (0, 0, 10, 30, 40, 20, True)]
    out["BotTierAvatarChances"] = [
        dict({"tierId": tier}, **{"tier%dPercentage" % (k + 1): c[k] for k in range(6)},
             isPremiumAllowed=c[6])
        for tier, c in zip(TIERS, chances)]
    out["BotTierRatingAdjustment"] = [
        {"winStreak": streak, "tierId": tier, "ratingAdjustment": round(-0.15 + 0.06 * streak, 2)}
        for tier in TIERS for streak in range(6)]
    # The "ftue" row serves a player's first match in any tier.
    out["BotTierSettings"] = [{"tierId": "ftue", "guestBotChance": 80}] + [
        {"tierId": tier, "guestBotChance": chance} for tier, chance in zip(TIERS, [60, 45, 30, 20, 10, 5])]
    # Every streak maps to a difficulty: the lowest band starts far below 0.
    streak_bands = [
        [("easy", -100), ("normal", 2), ("hard", 5)],
        [("easy", -100), ("normal", 1), ("hard", 4), ("expert", 7)],
        [("normal", -100), ("hard", 3), ("expert", 6)],
        [("normal", -100), ("hard", 2), ("expert", 4)],
        [("hard", -100), ("expert", 2)],
        [("hard", -100), ("expert", 1)],
    ]
    out["BotTierWinStreaks"] = [{"tierId": tier, "difficulty": d, "winStreakUpperLimit": limit}
                                for tier, bands in zip(TIERS, streak_bands) for d, limit in bands]
    out["SetBreakBotSettings"] = [{
        "id": 0, "setReadyMinTime": 3, "setReadyMaxTime": 8, "consumeStaminaMinTime": 1,
        "consumeStaminaMaxTime": 5, "consumeEnergyMinTime": 1, "consumeEnergyMaxTime": 5,
        "setReadyAfterPlayerReadyMinTime": 0.5, "setReadyAfterPlayerReadyMaxTime": 1.5,
        "consumeStaminaAfterPlayerReadyMinTime": 0.2, "consumeStaminaAfterPlayerReadyMaxTime": 0.8,
        "consumeEnergyAfterPlayerReadyMinTime": 0.2, "consumeEnergyAfterPlayerReadyMaxTime": 0.8}]

    # ---- characters, equipment, stats, upgrades and progression ----
    out["AbilitiesInfo"] = [{"abilityId": a, "rarity": r} for a, r in ABILITIES]
    out["CharacterInfo"] = [{"id": c[0], "productName": c[0], "unlockTier": c[2]} for c in CHARACTERS]
    out["EquipmentsInfo"] = [{"id": item, "productName": item, "unlockTier": tier}
                             for tab, item, rarity, tier in equipment]
    items = [(c[0], c[1]) for c in CHARACTERS] + [(item, rarity) for tab, item, rarity, tier in equipment]
    out["CharactersMaxUpgradeLevels"] = [{"product_name": item, "max_upgrade_level": MAX_ITEM_LEVEL}
                                         for item, rarity in items]
    base = {"speed": 4.0, "jump": 1.0, "stamina": 100, "clearSmashForce": 18, "dropSmashForce": 14,
            "clearSmashSkillPoints": 8, "dropSmashSkillPoints": 6, "jumpSmashSkillPoints": 12}
    delta_step = {"speed": 0.15, "jump": 0.04, "stamina": 8, "clearSmashForce": 0.6, "dropSmashForce": 0.5,
                  "clearSmashSkillPoints": 0.8, "dropSmashSkillPoints": 0.6, "jumpSmashSkillPoints": 1.0}
    equipment_step = {k: v / 2 for k, v in delta_step.items()}
    out["CharacterStatsBaseValues"] = [dict({"id": 0}, **base)]
    out["CharacterStatsDeltaValues"] = [
        dict({"statLevel": s}, **{k: round(v * (s - 1), 4) for k, v in delta_step.items()})
        for s in range(1, MAX_STAT_LEVEL + 1)]
    out["CharacterStatsDisplayValues"] = [
        {"statLevel": s, "speed": 40 + 6 * s, "jump": 40 + 6 * s, "stamina": 100 + 8 * s,
         "force": 40 + 6 * s, "skill": 40 + 6 * s}
        for s in range(0, MAX_STAT_LEVEL + 1)]
    out["CharacterStatsStartLevels"] = [
        dict({"id": c[0]}, **dict(zip(STATS, c[5])), ability=c[3],
             ability_charges=2 if c[1] in ("Epic", "Legendary") else 1)
        for c in CHARACTERS]
    out["EquipmentsStatsValues"] = [
        dict({"statLevel": s}, **{k: round(v * s, 4) for k, v in equipment_step.items()})
        for s in range(0, MAX_STAT_LEVEL + 1)]
    start_by_rarity = {"Common": 1, "Rare": 2, "Epic": 3, "Legendary": 4}
    out["EquipmentStatsLevels"] = [
        dict({"id": item}, **{stat: (start_by_rarity[rarity] if stat in TAB_STATS[tab] else 0) for stat in STATS})
        for tab, item, rarity, tier in equipment]
    out["EquipmentVisualStatsValues"] = [
        dict({"statLevel": s}, **{stat: 3 * s for stat in STATS}) for s in range(0, MAX_STAT_LEVEL + 1)]

    upgrades = []
    for item, rarity in items:
        for level in range(1, MAX_ITEM_LEVEL + 1):
            cards, coins = upgrade_price(rarity, level)
            name = "%s_upgrade_level_%d" % (item, level)
            takes = [(item, "cards", cards)] + ([("coin", "amount", coins)] if coins else [])
            wallet.transaction(name, [(item, "level", 1)], takes)
            upgrades.append({"product_name": item, "upgrade_level": level, "transaction": name})
    out["Upgrades"] = upgrades
    orders = []
    for tab in ["Characters"] + list(TABS):
        raised = STATS if tab == "Characters" else TAB_STATS[tab]
        for rarity in RARITIES:
            order = {stat: (raised.index(stat) + 1 if stat in raised else 0) for stat in STATS}
            orders.append(dict({"tabId": tab, "rarity": rarity}, **order,
                               upgradeCount=2 if tab == "Characters" else 1, cycleValue=len(raised)))
    out["UpgradesOrder"] = orders

    extension = [{"product_name": "coin", "rarity": "Common", "premium": False},
                 {"product_name": "gem", "rarity": "Rare", "premium": False},
                 {"product_name": "xp", "rarity": "Common", "premium": False}]
    for c in CHARACTERS:
        row = {"product_name": c[0], "rarity": c[1], "premium": c[4]}
        if c[4]:
            row["unlocked_property"] = "unlocked"
        extension.append(row)
    extension += [{"product_name": item, "rarity": rarity, "premium": False}
                  for tab, item, rarity, tier in equipment]
    extension += [{"product_name": name, "rarity": rarity, "premium": False}
                  for name, _, _, rarity, _ in CONSUMABLES]
    extension += [{"product_name": pack[0], "rarity": "Epic" if pack[1] == "premium" else
                   ("Rare" if pack[1] == "gold" else "Common"), "premium": pack[1] == "premium"}
                  for pack in packs]
    extension.append({"product_name": EXTRA_CARD_PLACEHOLDER, "rarity": "Common", "premium": False})
    out["ProductsExtension"] = extension
    # Every product a reward card can show has its rarity row, naming a card rarity.
    rarities = {row["product_name"]: row["rarity"] for row in extension}
    for product in wallet.products:
        if product["type"] not in ("token", "gacha", "gacha_card"):
            assert rarities.get(product["name"]) in RARITIES, ("reward-card rarity of", product["name"])
    out["ConsumablesInfo"] = [{"product_name": name, "effect_type": effect, "effect_amount": amount}
                              for name, effect, amount, _, _ in CONSUMABLES]
    # The set break's two transactions per consumable, named as the match's
    # consumable service builds them: buying one unit for coins, and using
    # one unit.
    for name, _, _, _, price in CONSUMABLES:
        wallet.transaction(CONSUMABLE_PURCHASE_PREFIX + name, [(name, "amount", 1)], [("coin", "amount", price)])
        wallet.transaction(CONSUMABLE_USE_PREFIX + name, [], [(name, "amount", 1)])
    out["PowersInfo"] = []
    out["PowerSlotsInfo"] = []
    out["PowersSettings"] = [{"id": 0}]
    progression = []
    for level in range(1, LEVELS + 1):
        row = {"level": level, "required_xp": required_xp(level)}
        if level > 1:
            name = "level_reward_%d" % level
            gives = [("coin", "amount", 100 * level)]
            if level % 5 == 0:
                gives.append(("gem", "amount", 10 * (level // 5)))
            if level % 3 == 0:
                tier = TIERS[min(len(TIERS) - 1, sum(1 for unlock in TIER_LEVEL_UNLOCK if unlock <= level) - 1)]
                gives.append(("pack_%s_gold" % tier, "amount", 1))
            wallet.transaction(name, gives, [])
            row["reward"] = name
        progression.append(row)
    out["LevelProgression"] = progression

    # ---- card packs, prize road, ads and reward claims ----
    out["GachaLootGroups"] = [{"id": tier} for tier in TIERS] + [{"id": "premium"}]
    out["GachaPack"] = []
    rules = []
    for pack_id, pack_type, visual, loot, transaction, pack_rules in packs:
        row = {"id": pack_id, "type": pack_type, "visual_id": visual, "loot_group": loot}
        if transaction:
            row["transaction_id"] = transaction
        out["GachaPack"].append(row)
        for category, amount_min, amount_max, guaranteed in pack_rules:
            rules.append({"id": len(rules), "pack_id": pack_id, "item_category": category,
                          "amount_min": amount_min, "amount_max": amount_max,
                          "guaranteed_common_amount": guaranteed[0], "guaranteed_rare_amount": guaranteed[1],
                          "guaranteed_epic_amount": guaranteed[2], "guaranteed_legendary_amount": guaranteed[3]})
    out["GachaPackItemRules"] = rules
    for pack_id, visual, gem_price, *_ in PREMIUM_PACKS:
        wallet.transaction("buy_" + pack_id, [(pack_id, "amount", 1)], [("gem", "amount", gem_price)])
    out["GachaPackTypes"] = [{"id": t, "unlock_time_sec": secs, "break_unlock_minutes_multiplier": factor}
                             for t, secs, factor in PACK_TYPES]
    out["GachaAdsAccelerationSettings"] = [{"id": 0, "minLevelToShow": 3}]
    out["PrizeRoadSettings"] = [{"id": 0, "level_unlock": 3}]
    road = []
    for step, (points, pack, coins) in enumerate([(1, "pack_tier1_silver", 50), (3, "pack_tier1_silver", 100),
                                                  (5, "pack_tier2_silver", 150), (8, "pack_tier1_gold", 200),
                                                  (12, "pack_tier2_gold", 300), (16, "pack_tier3_gold", 500)],
                                                 start=1):
        name = "prize_road_daily_wins_%d" % step
        wallet.transaction(name, [(pack, "amount", 1), ("coin", "amount", coins)], [])
        road.append({"prize_road_id": "daily_wins", "tier_id": step, "needed_points": points,
                     "reward_transaction": name})
    out["PrizeRoadTiers"] = road
    action = "cyclic_video_ads"
    product_rewards = [(0, 1, 10, "coin", "amount", 100), (0, 11, 100, "coin", "amount", 250),
                       (1, 1, 100, "gem", "amount", 5), (3, 1, 10, "coin", "amount", 300),
                       (3, 11, 100, "coin", "amount", 600), (4, 1, 100, "gem", "amount", 10)]
    out["ProgressiveAdsProductRewards"] = [
        {"id": i, "action_id": action, "video_index": v, "level_min": lo, "level_max": hi, "product": product,
         "property": prop, "value": value}
        for i, (v, lo, hi, product, prop, value) in enumerate(product_rewards)]
    out["ProgressiveAdsCardsRewards"] = [{"id": i, "action_id": action, "video_index": 2, "amount": amount}
                                         for i, amount in enumerate([4, 6])]
    out["ProgressiveAdsGachaRewards"] = [{"id": 0, "action_id": action, "video_index": 5,
                                          "pack_type": "pack_tier1_gold"}]
    out["RewardedAdsAcceleration"] = [{"action_id": "gacha_acceleration_slot_%d" % slot, "slot_index": slot,
                                       "acceleration_secs": 900, "max_acceleration": 4} for slot in range(1, 5)]
    out["RewardedAdsExtraCardSettings"] = [{"id": 0, "min_level": 5, "max_cards_received_to_show": 3}]
    countries = [("unknown", 5, 180, 6), ("US", 5, 150, 8), ("GB", 5, 150, 8), ("DE", 6, 180, 6)]
    out["InterstitialsCountrySettings"] = [
        {"country_code": code, "platform": platform, "is_enabled": True, "show_to_payers": False,
         "min_user_level": level, "min_interval_between_interstitial": interval, "max_per_day": per_day}
        for code, level, interval, per_day in countries for platform in ("android", "ios")]
    out["InterstitialsSettings"] = [{"id": 0, "reset_hour": 4}]
    out["RewardTokenClaimSettings"] = [
        {"id": "matchRewardConstantRequest", "initialValue": 2, "maxAttempts": 5, "increaseRate": 0},
        {"id": "matchRewardExponentialRequest", "initialValue": 2, "maxAttempts": 8, "increaseRate": 3},
        {"id": "progressiveAdsExponentialRequest", "initialValue": 1, "maxAttempts": 6, "increaseRate": 2}]

    # ---- notifications, engagement and application settings ----
    out["NotificationsCategories"] = [{"id": "default", "actionIds": "", "options": "None"},
                                      {"id": "card_pack", "actionIds": "open_pack later",
                                       "options": "CustomDismissAction"}]
    out["NotificationsChannels"] = [
        {"id": "general", "name": "notif_channel_general_name", "description": "notif_channel_general_desc",
         "importance": "Default", "lockScreenVisibility": "Public", "vibrationIsEnabled": True,
         "supportsBadges": True, "soundFileName": "notification_default.wav"},
        {"id": "rewards", "name": "notif_channel_rewards_name", "description": "notif_channel_rewards_desc",
         "importance": "High", "lockScreenVisibility": "Public", "vibrationIsEnabled": True,
         "supportsBadges": True, "soundFileName": "notification_reward.wav"}]
    out["NotificationsStackingGroups"] = [
        {"groupName": "rewards", "summaryText": "notif_group_rewards_summary", "priority": 1, "isStackable": True,
         "actionIds": "open_pack", "smallIconResourceName": "icon_small", "largeIconResourceName": "icon_large"},
        {"groupName": "retention", "summaryText": "notif_group_retention_summary", "priority": 0,
         "isStackable": False, "actionIds": None, "smallIconResourceName": "icon_small",
         "largeIconResourceName": "icon_large"}]
    notifications = [("notif_promotions_template", 0, "general", "retention", "default", "Default"),
                     ("notif_retention_d1", 86400, "general", "retention", "default", "Default"),
                     ("notif_retention_d3", 259200, "general", "retention", "default", "Default"),
                     ("notif_retention_d7", 604800, "general", "retention", "default", "Default"),
                     ("notif_pack_ready", 0, "rewards", "rewards", "card_pack", "High"),
                     ("notif_pack_forgot_to_open", 21600, "rewards", "rewards", "card_pack", "Default"),
                     ("notif_free_coins", 14400, "rewards", "rewards", "default", "Default"),
                     ("notif_free_coins_ready", 0, "rewards", "rewards", "default", "Default"),
                     ("notif_free_coins_forgot_to_collect", 28800, "rewards", "rewards", "default", "Default")]
    out["NotificationsList"] = [
        {"id": i, "messageId": message, "text": message + "_body", "defaultSecondsDelay": delay,
         "soundFileName": "notification_default.wav", "applySafeTimespan": delay > 0, "iosCategory": category,
         "iosRepeatInterval": 0, "iosThreadIdentifier": group, "iosAttachmentId": None,
         "androidChannelId": channel, "androidGroupName": group, "androidTitle": message + "_title",
         "androidSummaryText": message + "_summary", "androidIsStackable": group == "rewards",
         "androidPriority": priority}
        for i, (message, delay, channel, group, category, priority) in enumerate(notifications)]
    out["RatePopUpParameters"] = [{"id": 0, "featureEnabled": True, "preReviewPopupEnabled": True,
                                   "maximumTriesPerVersion": 2, "minimumMatchCountToBeEligible": 5,
                                   "minimumMatchCountToShow": 8, "minimumMatchCountToRetry": 15,
                                   "minimumSessionTimeInSeconds": 180}]
    out["Languages"] = [{"language_code": code, "language_name": name} for code, name in [
        ("en", "English"), ("fr", "Français"), ("de", "Deutsch"), ("es", "Español"), ("it", "Italiano"),
        ("pt_br", "Português (Brasil)"), ("ja", "日本語")]]
    out["Credits"] = [{"name": name, "section": section} for name, section in [
        ("Alex Moreau", "game_team"), ("Priya Raman", "game_team"), ("Jonas Lind", "game_team"),
        ("Sofia Ortega", "game_team"), ("Our playtesters", "special_thanks"), ("The badminton club of Aarhus",
                                                                                "special_thanks")]]
    settings = [("character_id", "character_ace")]
    settings += [("%s_id" % TAB_SETTING_KEYS[tab], items_[0][0]) for tab, items_ in TABS.items()]
    settings += [("last_unlocked_%s_tier_level" % TAB_SETTING_KEYS[tab], "0") for tab in ["Characters"] + list(TABS)]
    settings += [(tier + "_streak", "0") for tier in TIERS] + [(tier + "_played", "0") for tier in TIERS]
    settings += [("current_streak_daily_decrease", "0"), ("last_streak_update_time", "01/01/2000 00:00:00"),
                 ("pre_review_popup_completed", "0"), ("has_used_consumables", "0"), ("in_game_notifications", "{}")]
    settings += [(key, "0") for key in [
        "controls_ftue", "serve_ftue", "rules_ftue", "skill_activation_ftue", "skill_activation_fill_ftue",
        "set_break_ftue", "stamina_ftue", "consumable_usage_ftue", "consumable_usage_2nd_attempt_ftue",
        "upgrade_character_ftue", "gacha_ftue", "gacha_unlock_pack_ftue", "gacha_press_unlock_pack_ftue",
        "gacha_press_open_now_pack_ftue", "gacha_press_open_pack_ftue", "gacha_report_open_pack_ftue",
        "equip_character_ftue"]]
    out["UserSettings"] = [{"key": key, "default_value": value} for key, value in settings]
    out["MinClientVersions"] = [{"platform": "ANDROID", "incentivized_version": "1.0.0"},
                                {"platform": "IOS", "incentivized_version": "1.0.0"}]
    out["AccountDeletionSettings"] = [{"id": 0, "gracePeriodDays": 30}]
    out["ANRSupervisor"] = [{"field": "default", "is_active": True, "percent_of_active_population": 0.1,
                             "check_interval_seconds": 1, "anr_timeout_seconds": 5,
                             "false_positive_timeout_seconds": 2, "max_reporting_duration_seconds": 60,
                             "max_num_reboots": 3, "reporting_is_enabled": True,
                             "sigquit_watcher_is_enabled": False}]
    out["FeaturesSettings"] = [{"id": "gdpr", "is_active": True, "min_level": 0},
                               {"id": "gacha", "is_active": True, "min_level": 2},
                               {"id": "progressive_ads", "is_active": True, "min_level": 3},
                               {"id": "interstitials", "is_active": True, "min_level": 5},
                               {"id": "localisation", "is_active": True, "min_level": 0}]

    # ---- the wallet's tables ----
    starting = [("coin", "amount", 500), ("gem", "amount", 50), ("character_ace", "level", 1)]
    starting += [(items_[0][0], "level", 1) for items_ in TABS.values()]
    wallet.bundle("starting_wallet", starting)
    for name, gems, price_tier, cents in GEM_PACKS:
        bundle = "bundle_iap_" + name
        wallet.bundle(bundle, [("gem", "amount", gems)])
        inapp = "com.corva.game." + name
        wallet.inapps.append({"name": inapp, "type": "consumable", "default_bundle": bundle,
                              "inapp_price_tier_name": price_tier})
        cost = "cost_iap_" + name
        wallet.costs.append({"name": cost})
        wallet.inapp_costs.append({"cost_name": cost, "inapp_name": inapp})
        wallet.price_tiers.append({"name": price_tier, "value_in_units": cents})
        for currency, amount in [("USD", cents / 100.0), ("EUR", cents / 100.0), ("GBP", round(cents * 0.85) / 100.0)]:
            wallet.price_tier_locales.append({"inapp_price_tier_name": price_tier, "currency_code": currency,
                                              "amount": amount})
        # An in-app purchase gives its default bundle.
        wallet.transaction("buy_" + name, [], None, cost_type="inapp", cost_name=cost, bundle_name=bundle)

    out["qbx.products"] = wallet.products
    out["qbx.properties"] = [{"name": name} for name in ["amount", "level", "cards", "unlocked"]]
    out["qbx.bundles"] = wallet.bundles
    out["qbx.bundle_products"] = wallet.bundle_products
    out["qbx.costs"] = wallet.costs
    out["qbx.products_costs"] = wallet.products_costs
    out["qbx.inapps"] = wallet.inapps
    out["qbx.inapp_costs"] = wallet.inapp_costs
    out["qbx.inapp_price_tiers"] = wallet.price_tiers
    out["qbx.inapp_price_tier_locales"] = wallet.price_tier_locales
    out["qbx.transactions"] = wallet.transactions
    out["qbx.settings"] = [{"name": "default", "starting_wallet": "starting_wallet", "ensure_wallet": None}]

    check_wallet(out)

    # Every transaction a game table names exists in the wallet.
    named = [row["entryFee"] for row in out["TierInfo"]] + [row["transaction"] for row in out["Upgrades"]]
    named += [row["reward"] for row in out["LevelProgression"] if "reward" in row]
    named += [row["reward_transaction"] for row in out["PrizeRoadTiers"]]
    named += [row["transaction_id"] for row in out["GachaPack"] if "transaction_id" in row]
    missing = [name for name in named if name not in wallet.transaction_names]
    assert not missing, missing
    return wallet


def check_wallet(out):
    """Every product, property, bundle, cost, in-app purchase and price tier a
    wallet row names is defined, and every key is unique."""
    def names(table, column="name"):
        values = [row[column] for row in out[table]]
        assert len(values) == len(set(values)), (table, column)
        return set(values)

    def keys(table, columns):
        values = [tuple(row[c] for c in columns) for row in out[table]]
        assert len(values) == len(set(values)), table

    products = names("qbx.products")
    properties = names("qbx.properties")
    bundles = names("qbx.bundles")
    costs = names("qbx.costs")
    inapps = names("qbx.inapps")
    tiers = names("qbx.inapp_price_tiers")
    names("qbx.transactions")
    names("qbx.inapp_costs", "cost_name")
    keys("qbx.bundle_products", ["bundle_name", "product_name", "property_name"])
    keys("qbx.products_costs", ["cost_name", "product_name", "property_name"])
    keys("qbx.inapp_price_tier_locales", ["inapp_price_tier_name", "currency_code"])

    def need(defined, name, what, row):
        assert name in defined, "%s %r named by %r is not defined" % (what, name, row)

    for row in out["qbx.bundle_products"]:
        need(bundles, row["bundle_name"], "bundle", row)
        need(products, row["product_name"], "product", row)
        need(properties, row["property_name"], "property", row)
    for row in out["qbx.products_costs"]:
        need(costs, row["cost_name"], "cost", row)
        need(products, row["product_name"], "product", row)
        need(properties, row["property_name"], "property", row)
    for row in out["qbx.inapps"]:
        need(bundles, row["default_bundle"], "bundle", row)
        need(tiers, row["inapp_price_tier_name"], "price tier", row)
    for row in out["qbx.inapp_costs"]:
        need(costs, row["cost_name"], "cost", row)
        need(inapps, row["inapp_name"], "in-app purchase", row)
    for row in out["qbx.inapp_price_tier_locales"]:
        need(tiers, row["inapp_price_tier_name"], "price tier", row)
    for row in out["qbx.transactions"]:
        if row["bundle_name"] is not None:
            need(bundles, row["bundle_name"], "bundle", row)
        if row["cost_name"] is not None:
            need(costs, row["cost_name"], "cost", row)
    for row in out["qbx.settings"]:
        for column in ["starting_wallet", "ensure_wallet"]:
            if row[column] is not None:
                need(bundles, row[column], "bundle", row)
    # Every in-app purchase has a US dollar price.
    priced = {row["inapp_price_tier_name"] for row in out["qbx.inapp_price_tier_locales"] if row["currency_code"] == "USD"}
    for row in out["qbx.inapps"]:
        need(priced, row["inapp_price_tier_name"], "USD price of tier", row)


# The collection's data assets: the character and equipment registries (one
# item per CharacterInfo / EquipmentsInfo row) and the rarity and stat catalogues
# at the identifiers the code fixes.
TAB_IDS = {"Characters": 0, "Jersey": 1, "Wrists": 2, "Shoes": 3, "Shorts": 4, "RacketFrame": 5}
PIECE_TYPES = {"Jersey": "Jersey", "Wrists": "Wrist", "Shoes": "Shoes", "Shorts": "Shorts",
               "RacketFrame": "RacketFrame"}
DEFAULT_PIECES = {"Jersey": "jersey_001", "Wrists": "wrists_001", "Shoes": "shoes_001", "Shorts": "shorts_001",
                  "RacketFrame": "racket_frame_001"}
CHARACTER_RARITY_IDS = {"Common": "857cf5708c41b422eae0bdd2b52fc1f4", "Rare": "8c4d80ea38eca4977b124fa8ca17e09f",
                        "Epic": "6f4dde7fbcd0444f5b66574e129c17c8", "Legendary": "1d879f01235a5478bb1c574cf0a0768b"}
REWARD_RARITY_IDS = {"Common": "be82112a2ad694d7c98188382693b870", "Rare": "382113da0ee0e4d2eae8aaca7063b881",
                     "Epic": "2c7414773d6b14687a6a1355b5ad6f9d", "Legendary": "10a894d701a7f45b9b7f86b3291f201e"}
STAT_ITEM_IDS = [("SpeedStats", "d35e0651508ff4ba981c39e6a9b2f6ef", "speed"),
                 ("JumpStats", "ea74d91db38db4a068358114ef80188e", "jump"),
                 ("ForceStats", "4536c0a3e3e5a41b6b99038a930b9d00", "force"),
                 ("SkillStats", "222d75f05b86d474288ea69601b294f8", "skill"),
                 ("StaminaStats", "d0d6742db65784264997365fe46f78d8", "stamina")]
RARITY_COLOURS = {"Common": [0.62, 0.65, 0.7, 1], "Rare": [0.2, 0.55, 0.95, 1], "Epic": [0.62, 0.3, 0.9, 1],
                  "Legendary": [0.98, 0.7, 0.15, 1]}
CHARACTERS_REGISTRY_ID = "b1f1c7a1e0c94f6f9d3c2a4e8b5d7001"
EQUIPMENTS_REGISTRY_ID = "b1f1c7a1e0c94f6f9d3c2a4e8b5d7002"


def collection_assets(tables):
    """The registries and catalogues, checked against the tables they read."""
    def item_id(kind, index):
        return "%08x%024x" % (kind, index + 1)

    def piece_data(tab, item):
        data = {"TabID": TAB_IDS[tab]}
        if tab in ("Jersey", "Shorts"):
            data["MaleAssetReference"] = "Equipment/%s_male" % item
            data["FemaleAssetReference"] = "Equipment/%s_female" % item
        else:
            data["AssetReference"] = "Equipment/%s" % item
        if tab == "Jersey":
            data.update(HasSleeves=True, HasNeck=True)
        elif tab == "Wrists":
            data.update(UseShortLeftWrists=True, UseShortRightWrists=True)
        elif tab == "Shoes":
            data.update(UseShoes1=True)
        return data

    characters = [{"identifier": item_id(0xc4a7, i), "name": row["id"], "data": {
        "productId": row["id"], "Gender": i % 2, "modelAssetReference": "Characters/" + row["id"],
        "animatorController": "CharacterAnimator"}} for i, row in enumerate(tables["CharacterInfo"])]
    tab_of = {item: tab for tab, items in TABS.items() for item, _, _ in items}
    pieces = [{"identifier": item_id(0xe901, i), "name": row["id"], "type": PIECE_TYPES[tab_of[row["id"]]],
               "data": piece_data(tab_of[row["id"]], row["id"])} for i, row in enumerate(tables["EquipmentsInfo"])]

    # Every registered item has the rows the collection reads, with a known rarity.
    extension = {row["product_name"]: row for row in tables["ProductsExtension"]}
    max_levels = {row["product_name"] for row in tables["CharactersMaxUpgradeLevels"]}
    tiers = {row["id"] for row in tables["TierInfo"]}
    orders = {(row["tabId"], row["rarity"]) for row in tables["UpgradesOrder"]}
    start_levels = {row["id"] for row in tables["CharacterStatsStartLevels"]}
    piece_levels = {row["id"] for row in tables["EquipmentStatsLevels"]}
    for info, tab_name in [(row, "Characters") for row in tables["CharacterInfo"]] + \
            [(row, tab_of[row["id"]]) for row in tables["EquipmentsInfo"]]:
        assert info["unlockTier"] in tiers, info
        assert info["id"] in extension and info["productName"] in max_levels, info
        rarity = extension[info["id"]]["rarity"]
        assert rarity in CHARACTER_RARITY_IDS and (tab_name, rarity) in orders, info
        assert info["id"] in (start_levels if tab_name == "Characters" else piece_levels), info
    names = {row["id"] for row in tables["EquipmentsInfo"]}
    for tab, piece in DEFAULT_PIECES.items():
        assert piece in names and tab_of[piece] == tab, (tab, piece)

    def rarity_data(rarity):
        colour = RARITY_COLOURS[rarity]
        return {"CrowdinKey": "rarity_" + rarity.lower(), "IconBackground": "Rarity/%s_bg" % rarity.lower(),
                "IconBackgroundLarge": "Rarity/%s_bg_large" % rarity.lower(), "NameTagBackgroundColor": colour,
                "NameTagBackgroundDarkColor": [round(c * 0.6, 3) for c in colour[:3]] + [1],
                "BottomInfoContainerColor": colour, "RarityFontColor": colour}

    def document(name, identifier, item_type, items):
        return name, {"identifier": identifier, "name": name, "collectionType": name, "itemType": item_type,
                      "items": items}

    return [
        document("Characters", CHARACTERS_REGISTRY_ID, "CharacterData", characters),
        document("Equipments", EQUIPMENTS_REGISTRY_ID, "Jersey", pieces),
        document("CharacterRarities", "28a9de91e1dba44999f16b7b5c9c55ae", "CharacterRarity",
                 [{"identifier": CHARACTER_RARITY_IDS[r], "name": r, "data": rarity_data(r)} for r in RARITIES]),
        document("RewardCardRarities", "c59a29b521efe404bb4e3ca25368eaea", "RewardCardRarity",
                 [{"identifier": REWARD_RARITY_IDS[r], "name": r,
                   "data": {"CardBackground": "Cards/%s_card" % r.lower(),
                            "CardBottom": "Cards/%s_bottom" % r.lower()}} for r in RARITIES]),
        document("CharactersStatsCollection", "7e7016c1ca7c1461f85dd6fbb46f7ae3", "CharacterStats",
                 [{"identifier": i, "name": n, "data": {"DisplayNameKey": "stat_" + key,
                                                         "Icon": "Stats/" + key}} for n, i, key in STAT_ITEM_IDS]),
    ]


# The pack catalogue: one item per GachaPack row, at the fixed identifiers
# the code names them by (kind, asset name, fixed item accessor), and the
# visual sets that the rows name.
GACHA_PACKS_ID = "6ac7a9b2f3d04c1e9b5a7d2e8f1c0a01"
GACHA_PACK_VISUALS_ID = "6ac7a9b2f3d04c1e9b5a7d2e8f1c0a02"
GACHA_PACK_ITEMS = (
    [("GachaPack", "pack_tier%d_basic" % n, "PackBasicTier%d" % n) for n in range(1, 7)] +
    [("GachaPack", "pack_tier%d_silver" % n, "PackSilverTier%d" % n) for n in range(1, 7)] +
    [("GachaPack", "pack_tier%d_gold" % n, "PackGoldTier%d" % n) for n in range(1, 7)] +
    [("GachaPackPremium", "pack_premium_" + size, "PackPremium" + size.title()) for size in ["super", "mega", "ultra"]] +
    [("GachaPackPremium", "pack_premium_%s_small" % size, "PackPremium%sSmall" % size.title())
     for size in ["super", "mega", "ultra"]] +
    [("GachaPack", "pack_ftue_%d" % n, "PackFtue%d" % n) for n in range(1, FTUE_PACKS + 1)] +
    [("GachaPackPremium", "pack_crown", "PackCrown")])


def gacha_pack_item_id(index):
    return "%08x%024x" % (0x9ac4a7, index + 1)


def gacha_visual_item_id(index):
    return "%08x%024x" % (0x9ac4b1, index + 1)


def gacha_assets(tables):
    """The pack and visual-set collections, checked both ways against the pack rows."""
    rows = {row["id"]: row for row in tables["GachaPack"]}
    assert len(rows) == len(tables["GachaPack"]), "GachaPack ids are unique"
    names = [name for _, name, _ in GACHA_PACK_ITEMS]
    assert len(names) == len(set(names)) == 35, "35 distinct pack items"
    assert len({accessor for _, _, accessor in GACHA_PACK_ITEMS}) == 35
    missing_rows = [name for name in names if name not in rows]
    missing_items = [pack_id for pack_id in rows if pack_id not in names]
    assert not missing_rows, ("pack items without a GachaPack row", missing_rows)
    assert not missing_items, ("GachaPack rows without a pack item", missing_items)
    visual_ids = [visual_id for _, visual_id, _, _, _ in PACK_VISUALS]
    assert len(visual_ids) == len(set(visual_ids)) == 8, "8 distinct visual sets"
    types = {row["id"] for row in tables["GachaPackTypes"]}
    for row in tables["GachaPack"]:
        assert row["visual_id"] in visual_ids, ("visual set named by", row)
        assert row["type"] in types, ("pack type named by", row)
    for row in tables["GachaPackItemRules"]:
        assert row["pack_id"] in rows, ("pack named by", row)
    pack_items = []
    for index, (kind, name, _) in enumerate(GACHA_PACK_ITEMS):
        row = rows[name]
        item = {"identifier": gacha_pack_item_id(index), "name": name, "type": kind, "data": {}}
        # A premium item is bought through its row's transaction.
        assert (kind == "GachaPackPremium") == (row["loot_group"] == "premium"), row
        if kind == "GachaPackPremium":
            assert "transaction_id" in row, row
            item["data"]["TransactionId"] = row["transaction_id"]
        pack_items.append(item)
    visual_items = []
    for index, (name, visual_id, tag, glow, gold) in enumerate(PACK_VISUALS):
        key = name.lower()
        visual_items.append({"identifier": gacha_visual_item_id(index), "name": name, "data": {
            "id": visual_id, "localizationTag": tag, "packSprite": "Packs/%s_sprite" % key,
            "slotTemplate": "Packs/%s_slot" % key, "openMenuTemplate": "Packs/%s_open" % key,
            "packGlowColor": glow, "TriggerGoldAnimation": gold}})
    return [
        ("GachaPacks", {"identifier": GACHA_PACKS_ID, "name": "GachaPacks", "collectionType": "GachaPacks",
                        "itemType": "GachaPack", "items": pack_items}),
        ("GachaPackVisuals", {"identifier": GACHA_PACK_VISUALS_ID, "name": "GachaPackVisuals",
                              "collectionType": "GachaPackVisuals", "itemType": "GachaPackVisual",
                              "items": visual_items}),
    ]


# The abilities' presentation items (one per AbilitiesInfo row) and the tier
# card styles (one per TierInfo row), at the identifiers the code fixes.
ABILITY_COLLECTION_ID = "ab111e000000000000000000000000c0"
ABILITY_ITEMS = {0: ("SpeedAbility", "ab111e00000000000000000000000001", "speed"),
                 1: ("SmashAbility", "ab111e00000000000000000000000002", "smash"),
                 2: ("EnduranceAbility", "ab111e00000000000000000000000003", "endurance")}
TIER_VISUALS_ID = "861c289ebd96d43098c16a78c1bbf151"
TIER_VISUAL_IDS = ["3abe91b6c4851416f87aeeae1f831ad9", "cd943a34fffca424b85063b6693095da",
                   "33e8d6a0428f64ea4b54a707aebd1a98", "8375478e4aeb348929cf3646555c616b",
                   "691583db190364403b8d39322853d832", "f706ad0f5641042fd984fba7d54d0253"]
# Per tier: panel colour, rays colour, ray size (width, height), theme (1 gym, 2 beach).
TIER_STYLES = [([0.32, 0.45, 0.62, 1], [0.75, 0.85, 1.0, 0.8], (420, 420), 1),
               ([0.27, 0.55, 0.42, 1], [0.7, 1.0, 0.8, 0.8], (440, 440), 1),
               ([0.55, 0.3, 0.25, 1], [1.0, 0.75, 0.6, 0.8], (460, 460), 1),
               ([0.95, 0.7, 0.35, 1], [1.0, 0.92, 0.6, 0.85], (480, 480), 2),
               ([0.2, 0.6, 0.75, 1], [0.65, 0.95, 1.0, 0.85], (500, 500), 2),
               ([0.5, 0.3, 0.7, 1], [0.9, 0.7, 1.0, 0.9], (540, 540), 2)]


def presentation_assets(tables):
    """The ability and tier-card items, checked against the rows they stand for."""
    ability_ids = [row["abilityId"] for row in tables["AbilitiesInfo"]]
    assert sorted(ability_ids) == sorted(ABILITY_ITEMS), "every AbilitiesInfo row needs exactly one AbilityData"
    abilities = []
    for ability_id in ability_ids:
        name, identifier, tag = ABILITY_ITEMS[ability_id]
        abilities.append({"identifier": identifier, "name": name, "data": {
            "AbilityId": ability_id, "DisplayNameTag": "ability_%s_name" % tag,
            "DescriptionTag": "ability_%s_description" % tag, "Icon": "Abilities/%s_icon" % tag,
            "Feedback": "Abilities/%s_feedback" % tag}})
    tiers = [row["id"] for row in sorted(tables["TierInfo"], key=lambda row: row["order"])]
    assert len(tiers) == len(TIER_VISUAL_IDS) == len(TIER_STYLES), "every TierInfo row needs exactly one card style"
    visuals = []
    for index, tier in enumerate(tiers):
        panel, rays, (width, height), theme = TIER_STYLES[index]
        glow = [min(1.0, round(c * 1.15, 3)) for c in rays[:3]] + [0.5]
        visuals.append({"identifier": TIER_VISUAL_IDS[index], "name": "TierCardVisual_" + tier, "data": {
            "tierId": tier, "icon": "TierIcons/%s_icon" % tier, "background": "TierCards/%s_background" % tier,
            "backgroundTop": "TierCards/%s_background_top" % tier,
            "infoContainer": "TierCards/%s_info_container" % tier, "panelColor": panel,
            "bottomPatternColor": [round(c * 0.8, 3) for c in panel[:3]] + [1], "raysGlow": glow, "rays": rays,
            "lockAdditiveOverlay": [0.1, 0.1, 0.12, 0.6], "width": width, "height": height, "theme": theme}})
    return [
        ("AbilityDataCollection", {"identifier": ABILITY_COLLECTION_ID, "name": "AbilityDataCollection",
                                   "collectionType": "AbilityDataCollection", "itemType": "AbilityData",
                                   "items": abilities}),
        ("TiersCardVisual", {"identifier": TIER_VISUALS_ID, "name": "TiersCardVisual",
                             "collectionType": "TiersCardVisual", "itemType": "TierCardVisual", "items": visuals}),
    ]


# ---------------------------------------------------------------------------
# The match's courts, crowd and camera rig. One court per tier (its asset name
# is the tier id), seats in three tagged groups weighted 15/4/1; the crowd's
# shade runs from the warm light at the court edge to the dim back rows.
# Camera settings are rows by lowest screen aspect ratio (width / height).

COURT_SEAT_WEIGHTS = [("HotSeats", 15), ("WarmSeats", 4), ("ColdSeats", 1)]
COURT_GRADIENT = [(0.0, [1.0, 0.96, 0.88, 1.0]), (0.5, [0.78, 0.74, 0.7, 1.0]), (1.0, [0.45, 0.44, 0.48, 1.0])]
AUDIENCE_LOOKS = [("Spectator_A", "Audience/SpectatorA", "Audience/SpectatorA_mat"),
                  ("Spectator_B", "Audience/SpectatorB", "Audience/SpectatorB_mat"),
                  ("Spectator_C", "Audience/SpectatorC", "Audience/SpectatorC_mat"),
                  ("Spectator_D", "Audience/SpectatorD", "Audience/SpectatorD_mat")]
# name, lowest aspect ratio, virtual camera z, court template y
CAMERA_SETTINGS = [("Ar1333", 1.333, -26.0, -0.6), ("Ar1500", 1.5, -24.0, -0.4), ("Ar1666", 1.666, -22.5, -0.2),
                   ("Ar1777", 1.777, -21.0, 0.0), ("Ar2000", 2.0, -19.5, 0.1), ("Ar2166", 2.166, -18.5, 0.2)]


def match_view_assets():
    fields = [("7c1f0e2d9b8a4c3e8f6a5b4c3d2e1%03x" % (0x100 + i), tier, {
        "fieldTemplate": "Courts/%s_court" % tier,
        "AudienceMemberTemplate": "Audience/AudienceMember",
        "WeightedSeatTags": [{"Tag": tag, "Weight": weight} for tag, weight in COURT_SEAT_WEIGHTS],
        "AudienceFlipChance": 0.3,
        "CloseToFurtherLightColor": [{"time": t, "color": c} for t, c in COURT_GRADIENT],
        "MaxSeatToEdgeDistance": 10}) for i, tier in enumerate(TIERS)]
    looks = [("7c1f0e2d9b8a4c3e8f6a5b4c3d2e1%03x" % (0x200 + i), name, {"Mesh": mesh, "Material": material})
             for i, (name, mesh, material) in enumerate(AUDIENCE_LOOKS)]
    cameras = [("1a2b3c4d5e6f47a8b9c0d1e2f3a4b5%02d" % (i + 1), name,
                {"LowestAspectRatio": ratio, "CameraZPosition": z, "TemplateYPosition": y})
               for i, (name, ratio, z, y) in enumerate(CAMERA_SETTINGS)]

    def collection(name, identifier, item_type, items):
        return name, {"identifier": identifier, "name": name, "collectionType": name, "itemType": item_type,
                      "items": [{"identifier": i, "name": n, "data": d} for i, n, d in items]}
    def gender_looks(gender, identifier):
        def item(number, kind, name, data):
            return {"identifier": identifier[:-1] + str(number), "name": name, "type": kind, "data": data}
        g = gender.lower()
        sprite = lambda part, i=None: "AudienceSprites/%s_%s%s" % (g, part, "" if i is None else "_%d" % i)
        items = [
            item(1, "AudienceCharacterEyes", "Eyes", {"eyesOpen": sprite("eyes_open")}),
            item(2, "AudienceCharacterMouth", "Mouth", {"mouth": sprite("mouth")}),
            item(3, "AudienceCharacterHairs", "Hairs", {"hairs": [
                {"HairSprite": sprite("hair", i), "HideHat": i == 3} for i in range(1, 5)]}),
        ]
        for number, tone in ((4, "WhiteSkin"), (5, "BlackSkin")):
            t = tone.lower()
            items.append(item(number, "AudienceCharacterSkin", tone, {
                "body": sprite(t + "_body"), "leg": sprite(t + "_leg"),
                "heads": [sprite(t + "_head", i) for i in range(1, 4)],
                "arms": [{"ArmsSprite": sprite(t + "_arms", i), "HideFlag": i != 1} for i in range(1, 4)]}))
        items.append(item(6, "AudienceCharacterEquipments", "Equipments", {
            "shorts": sprite("shorts"), "shirts": [sprite("shirt", i) for i in range(1, 5)]}))
        name = gender + "AudienceCustomizationCollection"
        return name, {"identifier": identifier, "name": name, "collectionType": "AudienceCustomizationCollection",
                      "items": items}

    return [gender_looks("Female", "a11ce0000000400080000000000000f0"),
            gender_looks("Male", "a11ce0000000400080000000000000e0"),
            collection("AudienceCollection", "a11ce000000040008000000000000a00", "Audience", [
                ("a11ce000000040008000000000000a01", "Audience", {
                    "StaticBackgroundCharacter": "Audience/StaticBackgroundCharacter",
                    "AnimatedBackgroundCharacter": "Audience/AnimatedBackgroundCharacter"})]),
            collection("MatchFieldsCollection", "7c1f0e2d9b8a4c3e8f6a5b4c3d2e1f01", "MatchField", fields),
            collection("AudienceMemberSettings", "7c1f0e2d9b8a4c3e8f6a5b4c3d2e1f02", "AudienceMemberSetting", looks),
            collection("BrelmontCameraSettings", "5b3e0c1f2a8d4e67b9c0d1e2f3a4b5c6", "BrelmontCameraSetting", cameras)]



# ---------------------------------------------------------------------------
# Match HUD: the in-game message catalogue (banner texts, colours, seconds)
# and the texts the HUD shows. Messages name their texts by localization key;
# a "{0}" in a text takes the banner's argument.

HUD_MESSAGE_BASE = "b4a7e3c0d1f24e5a9c6b8d7e0f1a2c"
HUD_COLOR_GROUPS = [
    # suffix, name, edge, message, glow
    ("31", "Warning", [0.55, 0.05, 0.05, 1], [0.85, 0.15, 0.1, 1], [1, 0.4, 0.3, 0.8]),
    ("32", "Highlight", [0.6, 0.4, 0.0, 1], [0.95, 0.7, 0.1, 1], [1, 0.9, 0.4, 0.8]),
    ("33", "Info", [0.05, 0.2, 0.5, 1], [0.1, 0.4, 0.85, 1], [0.4, 0.7, 1, 0.8]),
    ("34", "Victory", [0.1, 0.45, 0.1, 1], [0.2, 0.75, 0.25, 1], [0.5, 1, 0.5, 0.8]),
]
HUD_MESSAGES = [
    # suffix, name, text key, colour group suffix, seconds
    ("01", "Foul", "match_message_foul", "31", 1.5),
    ("02", "SetPoint", "match_message_set_point", "32", 2.0),
    ("03", "MatchPoint", "match_message_match_point", "32", 2.0),
    ("04", "SetBreak", "match_message_set_break", "33", 1.0),
    ("05", "SetN", "match_message_set_n", "33", 2.0),
    ("06", "MatchRule", "match_message_match_rule", "33", 3.0),
    ("07", "OpponentWins", "match_infoboard_opponent_wins", "31", 4.0),
    ("08", "YouWin", "match_infoboard_you_win", "34", 4.0),
]
HUD_TEXTS = {
    # card-pack names (the visual sets' localisation tags) and the premium group's tier name
    "gacha_basic_pack": ["Basic Pack", "Pack Basique", "Basispaket", "Sobre Básico", "Pacchetto Base",
                         "Pacote Básico", "ベーシックパック"],
    "gacha_silver_pack": ["Silver Pack", "Pack Argent", "Silberpaket", "Sobre de Plata", "Pacchetto d'Argento",
                          "Pacote de Prata", "シルバーパック"],
    "gacha_golden_pack": ["Golden Pack", "Pack Doré", "Goldpaket", "Sobre Dorado", "Pacchetto d'Oro",
                          "Pacote Dourado", "ゴールドパック"],
    "gacha_ultra_pack": ["Ultra Pack", "Pack Ultra", "Ultrapaket", "Sobre Ultra", "Pacchetto Ultra",
                         "Pacote Ultra", "ウルトラパック"],
    "gacha_super_pack": ["Super Pack", "Pack Super", "Superpaket", "Sobre Súper", "Pacchetto Super",
                         "Pacote Super", "スーパーパック"],
    "gacha_mega_pack": ["Mega Pack", "Pack Méga", "Megapaket", "Sobre Mega", "Pacchetto Mega",
                        "Pacote Mega", "メガパック"],
    "gacha_free_pack": ["Free Pack", "Pack Gratuit", "Gratispaket", "Sobre Gratis", "Pacchetto Gratuito",
                        "Pacote Grátis", "無料パック"],
    "gacha_crown_pack": ["Crown Pack", "Pack Couronne", "Kronenpaket", "Sobre Corona", "Pacchetto Corona",
                         "Pacote Coroa", "クラウンパック"],
    "gacha_premium_pack": ["Premium", "Premium", "Premium", "Premium", "Premium", "Premium", "プレミアム"],
    "match_message_foul": ["Foul!", "Faute !", "Foul!", "¡Falta!", "Fallo!", "Falta!", "ファウル！"],
    "match_message_set_point": ["Set point", "Balle de set", "Satzball", "Punto de set", "Set point",
                                "Set point", "セットポイント"],
    "match_message_match_point": ["Match point", "Balle de match", "Matchball", "Punto de partido",
                                  "Match point", "Match point", "マッチポイント"],
    "match_message_set_break": ["Set break", "Pause", "Satzpause", "Descanso", "Pausa", "Intervalo",
                                "セット間休憩"],
    "match_message_set_n": ["Set {0}", "Set {0}", "Satz {0}", "Set {0}", "Set {0}", "Set {0}", "セット{0}"],
    "match_message_match_rule": ["First to {0} points", "Premier à {0} points", "Wer zuerst {0} Punkte hat",
                                 "El primero a {0} puntos", "Il primo a {0} punti", "Quem fizer {0} pontos primeiro",
                                 "{0}ポイント先取"],
    "match_infoboard_you_win": ["You win!", "Victoire !", "Gewonnen!", "¡Has ganado!", "Hai vinto!",
                                "Você venceu!", "勝利！"],
    "match_infoboard_opponent_wins": ["Opponent wins", "L'adversaire gagne", "Der Gegner gewinnt",
                                      "Gana el rival", "Vince l'avversario", "O adversário venceu", "相手の勝利"],
    "tie_break_info": ["Tie break: the next point wins!", "Tie-break : le prochain point gagne !",
                       "Tiebreak: Der nächste Punkt entscheidet!", "Desempate: ¡el próximo punto gana!",
                       "Tie-break: il prossimo punto vince!", "Desempate: o próximo ponto vence!",
                       "タイブレーク：次のポイントで勝敗決定！"],
    "no_charges_left": ["No charges left", "Plus de charges", "Keine Ladungen mehr", "Sin cargas",
                        "Nessuna carica rimasta", "Sem cargas", "チャージがありません"],
}


def hud_assets():
    groups = {"identifier": HUD_MESSAGE_BASE + "30", "name": "InGameMessageColorGroupCollection",
              "collectionType": "InGameMessageColorGroupCollection", "itemType": "InGameMessageColorGroup",
              "items": [{"identifier": HUD_MESSAGE_BASE + suffix, "name": name,
                         "data": {"edgeColor": edge, "messageColor": message, "glowColor": glow}}
                        for suffix, name, edge, message, glow in HUD_COLOR_GROUPS]}
    group_ids = {suffix for suffix, *_ in HUD_COLOR_GROUPS}
    items = []
    for suffix, name, key, group, seconds in HUD_MESSAGES:
        assert group in group_ids and key in HUD_TEXTS, name
        items.append({"identifier": HUD_MESSAGE_BASE + suffix, "name": name,
                      "data": {"messageText": key, "colorGroup": HUD_MESSAGE_BASE + group, "duration": seconds}})
    messages = {"identifier": HUD_MESSAGE_BASE + "00", "name": "InGameMessageCollection",
                "collectionType": "InGameMessageCollection", "itemType": "InGameMessage", "items": items}
    return [("InGameMessageColorGroupCollection", groups), ("InGameMessageCollection", messages)]


# ---------------------------------------------------------------------------
# The window registry: one entry per game window, in registration order, with
# its class (full name), object-template id, layer and caching mode. The code
# relies on these layers: Window for the shop, match result and characters
# windows, WindowOverlay for matchmaking, Popup for the promotion popup,
# Decorative for the match background. Full screens lie on Window,
# WindowOverlay or Overlay, popups the back button closes on Popup, and the
# loading window alone on Overlay (nothing else is pushed onto its layer).
# The windows that run once per instance or add per set-up get a new
# instance per showing (NoCaching).

WINDOW_BASE = "9e1d4c7a2b6f4e08a5c30000000000"
WINDOW_ENTRIES = [
    # accessor, window class, layer, caching mode
    ("AuthenticationPopup", "Corvalis::UI::AuthenticationPopup", "Popup", "NoCaching"),
    ("ConnectionLost", "Corvalis::UI::ConnectionLostWindow", "Critical", "NoCaching"),
    ("LanguagePopup", "Corvalis::UI::LanguagePopup", "Popup", "NoCaching"),
    ("LoadingConfig", "Corvalis::UI::LoadingConfigWindow", "Window", "NoCaching"),
    ("Profile", "Corvalis::UI::ProfileWindow", "Window", "CacheTemplate"),
    ("Settings", "Corvalis::UI::SettingsPopup", "Popup", "CacheTemplate"),
    ("LoadingWindow", "Corvalis::UI::LoadingWindow", "Overlay", "CacheInstance"),
    ("Overlay", "Corvalis::Match::Overlay", "Tutorial", "NoCaching"),
    ("GenericPopup", "Corvalis::UI::GenericPopup", "Popup", "CacheTemplate"),
    ("GachaPremiumPackPopup", "Corvalis::UI::GachaPremiumPackPopup", "Popup", "NoCaching"),
    ("Shop", "Corvalis::UI::ShopWindow", "Window", "CacheTemplate"),
    ("CorvaSplashWindow", "Corvalis::UI::CorvaSplashArtWindow", "Window", "NoCaching"),
    ("LoginConflictPopup", "Corvalis::UI::LoginConflictPopup", "Popup", "NoCaching"),
    ("MatchMaking", "Corvalis::UI::MatchMakingWindow", "WindowOverlay", "NoCaching"),
    ("LevelUp", "Corvalis::UI::LevelUpWindow", "WindowOverlay", "CacheTemplate"),
    ("GachaOpenPack", "Corvalis::UI::GachaOpenPackWindow", "WindowOverlay", "NoCaching"),
    ("EnvironmentSelector", "Corvalis::UI::EnvironmentSelectorWindow", "Window", "NoCaching"),
    ("TierSelector", "Corvalis::UI::TierSelectorWindow", "Window", "CacheTemplate"),
    ("MatchResult", "Corvalis::UI::MatchResultWindow", "Window", "CacheTemplate"),
    ("Login", "Corvalis::UI::LoginWindow", "Window", "CacheTemplate"),
    ("PromoPopup", "Corvalis::UI::PromoPopup", "Popup", "NoCaching"),
    ("PurchaseComplete", "Corvalis::UI::PurchaseCompletePopup", "Popup", "NoCaching"),
    ("RewardsWindow", "Corvalis::Match::RewardsWindow", "WindowOverlay", "NoCaching"),
    ("Characters", "Corvalis::Characters::UI::CharactersWindow", "Window", "CacheTemplate"),
    ("Replay", "Corvalis::UI::ReplayWindow", "Window", "NoCaching"),
    ("PurchasePendingPopup", "Corvalis::UI::CorvaPendingPurchasePopup", "Popup", "NoCaching"),
    ("Match", "Corvalis::UI::MatchWindow", "Window", "NoCaching"),
    ("Fade", "Corvalis::UI::Fade", "Tutorial", "NoCaching"),
    ("AccountDeletionPopup", "Corvalis::UI::AccountDeletionPopup", "Popup", "NoCaching"),
    ("MainMenu", "Corvalis::UI::MainMenuWindow", "Window", "CacheInstance"),
    ("GachaVictoryPackPopup", "Corvalis::UI::GachaVictoryPackPopup", "Popup", "NoCaching"),
    ("GenericPopupWithScroll", "Corvalis::UI::GenericPopupWithScroll", "Popup", "CacheTemplate"),
    ("MatchBackground", "Corvalis::UI::MatchBackgroundWindow", "Decorative", "NoCaching"),
    ("TutorialMatch", "Corvalis::UI::TutorialMatchWindow", "Window", "NoCaching"),
    ("SetBreak", "Corvalis::UI::SetBreakWindow", "Window", "NoCaching"),
    ("CriticalGenericPopup", "Corvalis::UI::CriticalPopup", "Critical", "CacheTemplate"),
    ("GachaWindowNoButtons", "Corvalis::UI::GachaPopupNoButtons", "Popup", "NoCaching"),
]

# The generic popup's skins: the keys of its four texts and optional button pictures.
SKIN_BASE = "9e1d4c7a2b6f4e08a5c30000000002"
SKINS = [
    ("01", "AskPermission", {"TitleText": "targeted_ads_popup_title",
                             "BodyText": "targeted_ads_popup_consent_description",
                             "ConfirmButtonText": "allow_button", "CancelButtonText": "no_thanks_button"}),
    ("02", "Revoke", {"TitleText": "targeted_ads_popup_title", "BodyText": "targeted_ads_popup_revoke_description",
                      "ConfirmButtonText": "keep_button", "CancelButtonText": "revoke_button",
                      "CancelButtonSprite": "Buttons/red"}),
    ("03", "GenericError", {"TitleText": "generic_error_title", "BodyText": "generic_error_body",
                            "ConfirmButtonText": "ok_button", "CancelButtonText": ""}),
    ("04", "PreReview", {"TitleText": "pre_review_popup_title", "BodyText": "pre_review_popup_description",
                         "ConfirmButtonText": "rate_us", "CancelButtonText": "no_thanks_button"}),
]


def window_assets():
    entries = []
    for index, (accessor, window_class, layer, caching) in enumerate(WINDOW_ENTRIES):
        entries.append({"identifier": WINDOW_BASE + "%02x" % (index + 1), "name": accessor,
                        "data": {"templateType": window_class, "templateGuid": "Windows/" + accessor,
                                 "layer": layer, "cachingMode": caching}})
    windows = {"identifier": WINDOW_BASE[:-1] + "100", "name": "Windows", "collectionType": "Windows",
               "itemType": "Window", "items": entries}
    skins = {"identifier": SKIN_BASE + "00", "name": "GenericPopupSkins", "collectionType": "GenericPopupSkins",
             "itemType": "GenericPopupSkin",
             "items": [{"identifier": SKIN_BASE + suffix, "name": name, "data": data}
                       for suffix, name, data in SKINS]}
    return [("Windows", windows), ("GenericPopupSkins", skins)]


# The product catalogue: one product asset per wallet product, of the kind
# its type asks for (card packs take their pack's picture; equipment has a
# male and a female picture; currencies and consumables a pile picture too).
PRODUCTS_ID = "c0a7a9b2f3d04c1e9b5a7d2e8f1c0b58"


def product_assets(tables):
    """The CorvaProducts list, checked against the wallet's products and the pack rows."""
    packs = {row["id"] for row in tables["GachaPack"]}
    items = []
    for index, row in enumerate(tables["qbx.products"]):
        name, kind = row["name"], row["type"]
        picture = "Products/" + name
        if kind == "gacha":
            assert name in packs, ("card-pack product without a GachaPack row", name)
            item_type, data = "GachaProduct", {}
        elif kind == "equipment":
            item_type, data = "EquipmentProduct", {"MaleAtlasedSpriteAssetReference": picture + "_male",
                                                   "FemaleAtlasedSpriteAssetReference": picture + "_female"}
        elif kind in ("currency", "consumable"):
            item_type, data = "StackProduct", {"singleProductAssetReference": picture,
                                               "stackProductAssetReference": picture + "_stack"}
        else:
            item_type, data = "CorvaProduct", {"singleProductAssetReference": picture}
        items.append({"identifier": "%08x%024x" % (0xc0a9d0c7, index + 1), "name": name, "type": item_type,
                      "data": data})
    assert len({item["name"] for item in items}) == len(items), "product names are unique"
    return [("CorvaProducts", {"identifier": PRODUCTS_ID, "name": "CorvaProducts", "collectionType": "CorvaProducts",
                               "itemType": "CorvaProduct", "items": items})]


def data_assets(tables):
    def collection(name, identifier, item_type, items):
        return name, {"identifier": identifier, "name": name, "collectionType": name, "itemType": item_type,
                      "items": [{"identifier": i, "name": n, "data": d} for i, n, d in items]}

    countries = [("GB", "United Kingdom", "English"), ("US", "United States", "English"),
                 ("DE", "Germany", "German"), ("FR", "France", "French"), ("ES", "Spain", "Spanish"),
                 ("IT", "Italy", "Italian"), ("BR", "Brazil", "Portuguese"), ("IN", "India", "Hindi"),
                 ("JP", "Japan", "Japanese"), ("KR", "South Korea", "Korean"), ("ID", "Indonesia", "Indonesian"),
                 ("MY", "Malaysia", "Malay"), ("TH", "Thailand", "Thai"), ("DK", "Denmark", "Danish"),
                 ("PL", "Poland", "Polish"), ("TR", "Türkiye", "Turkish"), ("CN", "China", "Chinese"),
                 ("NL", "Netherlands", "Dutch")]
    country_items = []
    for index, (code, name, language) in enumerate(countries):
        identifier = "%08x%024x" % (0xc0a17e55, index + 1)
        country_items.append((identifier, name, {"code": code, "name": name, "languangeName": language,
                                                 "flag": "Flags/" + code.lower()}))
    return dict(collection_assets(tables) + gacha_assets(tables) + product_assets(tables) + presentation_assets(tables) + match_view_assets() + hud_assets() + window_assets() + [
        collection("KillSwitches", "cf4ad1aa3229453fb72829775d8083d8", "Feature", [
            ("5ece0d5cdb1348aca1b61ed862ce245e", "Gdpr", {"name": "gdpr"}),
            ("b091d6921b5541e1846c1a54f94249ef", "Gacha", {"name": "gacha"}),
            ("bc2adac5d5894ed5b38fb5cbd84722e4", "ProgressiveAds", {"name": "progressive_ads"}),
            ("c943ca586d974b5f9418732865152e9c", "Interstitials", {"name": "interstitials"}),
            ("a0b3f94a3fb24c9794ed409d25177c00", "Localisation", {"name": "localisation"})]),
        collection("AssetLocator", "93a9f7051e86411c92bf43cbb9b07386", "LocatedObject", [
            ("7e80faf62a7d478393fae7536f93a321", "RewardCardDisplayTemplate",
             {"ObjectReference": "RewardCardDisplayReference"}),
            ("a972cbc794654aec99f602af48a997dd", "BuildNumber", {"ObjectReference": "BuildNumber"})]),
        collection("ScriptableStrings", "1c8d0034b6ce4639a75d39bb2a088b35", "ScriptableString", [
            ("da788b69d6234a41bb65e17381baf14a", "ProfilePic",
             {"string": "https://assets.corva.example/bot-avatars"}),
            ("da1122522a454be4a8124d9fa8f3a34a", "RatePopUpAppleUrl",
             {"string": "https://apps.apple.example/app/corva"})]),
        collection("CountryInfoCollection", "a54436ad063e4f14ad8830315157c4bc", "CountryInfo", country_items),
        game_modes(),
        collection("DailyDealsIconPresets", "66fdb69b3572426a959745cafed24882", "DailyDealsIconPreset", [
            ("55ccf575764a4a8f905e626771db5607", "Equipment", {"scale": 1.1, "positionOffset": {"x": 0, "y": -6}}),
            ("278ca1b1d62942c3ae6bdcc65f61b5d0", "Character", {"scale": 1.3, "positionOffset": {"x": 0, "y": -12}}),
            ("7c0e9968090d4d388210d9a3638c1681", "Power", {"scale": 0.9, "positionOffset": {"x": 0, "y": 0}}),
            ("0f96a60ef0884eaa99774f9756b5e4b7", "Currency", {"scale": 1.0, "positionOffset": {"x": 0, "y": 4}})]),
        # The pictures of the rewarded videos' rewards, by product id: "coin"
        # followed by the video index, the gem, the card packs by pack type
        # and the cards. The first six are the fixed items.
        collection("ProgressiveAdsIcons", "0ad51c0e9c4b4f27a1e6d3b8f5c20a10", "ProgressiveAdsIcon", [
            ("0ad51c0e%024x" % number, name, {"productId": product, "productTexture": "ProgressiveAds/" + product,
                                              "scale": scale, "positionOffset": {"x": 0, "y": y}})
            for number, name, product, scale, y in [
                (1, "Coin0", "coin0", 1.0, 0), (2, "Coin1", "coin3", 1.1, -4), (3, "Gem", "gem", 1.0, 0),
                (4, "Basic", "pack_tier1_silver", 0.9, 6), (5, "Super", "pack_tier2_gold", 0.9, 6),
                (6, "Gold", "pack_tier1_gold", 0.9, 6), (7, "Cards", "cards", 1.0, 2)]]),
    ])


def game_modes():
    """The seven game modes, each of its own kind, at fixed identifiers."""
    base = "4a0d6c1e9f7b42d8a3e15c2b7d9f0a"
    modes = [("01", "NormalMode", "NormalMode", {"guaranteedPlayerOneServingMatches": 3}),
             ("02", "Tutorial", "TutorialMode", {"hasMatchCountdown": False}),
             ("03", "SinglePlayer", "SingleplayerMode", {}),
             ("04", "SingleplayerModeTutorial", "SingleplayerModeTutorial", {}),
             ("05", "MirrorSinglePlayer", "MirrorSingleplayerMode", {}),
             ("06", "MultiPlayer", "MultiplayerMode", {}),
             ("07", "SingleDevice", "SingleDeviceMode", {})]
    items = []
    for suffix, name, kind, extra in modes:
        data = {"hasMatchCountdown": True, "playerCount": 2}
        data.update(extra)
        items.append({"identifier": base + suffix, "name": name, "type": kind, "data": data})
    return "GameModes", {"identifier": base + "61", "name": "GameModes", "collectionType": "GameModes",
                         "items": items}


# ---------------------------------------------------------------------------
# Sound samples: the sound-event player's ordered list. The game's sound-event
# catalogue knows each sound by its position here, so the order is fixed:
# append new sounds at the end, never reorder. Music loops on the music pool;
# everything else is a one-shot effect. Clip lengths are seconds.

SOUNDS = [
    # name, pool, loop, volume, clip seconds
    ("MenuIntro", "Music", True, 0.6, 42.0),
    ("whistle", "SoundEffect", False, 0.8, 0.9),
    ("scorewin", "SoundEffect", False, 0.8, 1.2),
    ("scorelose", "SoundEffect", False, 0.8, 1.2),
    ("matchstart", "SoundEffect", False, 0.8, 1.5),
    ("matchendwin", "Music", False, 0.8, 4.0),
    ("matchendlose", "Music", False, 0.8, 4.0),
    ("voicemale", "SoundEffect", False, 0.7, 0.5),
    ("voicefemale", "SoundEffect", False, 0.7, 0.5),
    ("land", "SoundEffect", False, 0.6, 0.3),
    ("jump", "SoundEffect", False, 0.6, 0.3),
    ("doublejump", "SoundEffect", False, 0.6, 0.4),
    ("diveland", "SoundEffect", False, 0.7, 0.5),
    ("dive", "SoundEffect", False, 0.7, 0.4),
    ("ballnet", "SoundEffect", False, 0.8, 0.4),
    ("balllight", "SoundEffect", False, 0.8, 0.2),
    ("ballhard", "SoundEffect", False, 0.9, 0.3),
    ("ballground", "SoundEffect", False, 0.8, 0.3),
    ("ambiencegym", "Music", True, 0.4, 60.0),
    ("ambiencebeach", "Music", True, 0.4, 60.0),
    ("matchendmenu", "Music", True, 0.6, 30.0),
    ("matchendpack", "SoundEffect", False, 0.8, 1.0),
    ("matchendreward1", "SoundEffect", False, 0.8, 0.8),
    ("matchendreward2", "SoundEffect", False, 0.8, 0.8),
    ("coinscollect", "SoundEffect", False, 0.8, 0.4),
    ("coinsflying", "SoundEffect", False, 0.7, 0.6),
    ("coinspopup", "SoundEffect", False, 0.7, 0.4),
    ("xpcollect", "SoundEffect", False, 0.8, 0.4),
    ("xpflying", "SoundEffect", False, 0.7, 0.6),
    ("characterupgrade", "SoundEffect", False, 0.8, 2.0),
    ("statscomplete", "SoundEffect", False, 0.8, 0.6),
    ("statsup13", "SoundEffect", False, 0.8, 0.6),
    ("LevelUpAmbience", "Music", True, 0.6, 20.0),
    ("LevelUpCollectButton", "SoundEffect", False, 0.8, 0.5),
    ("LevelUpReward", "SoundEffect", False, 0.8, 1.0),
    ("matchmakingcoinsin", "SoundEffect", False, 0.8, 0.8),
    ("matchmakingcoinsprize", "SoundEffect", False, 0.8, 0.8),
    ("matchmakingfound", "SoundEffect", False, 0.8, 1.0),
    ("matchmakingin", "SoundEffect", False, 0.8, 0.8),
    ("matchmakingmusic", "Music", True, 0.6, 30.0),
    ("matchmakingoutro", "SoundEffect", False, 0.8, 1.0),
    ("matchmakingsearching", "SoundEffect", True, 0.6, 4.0),
    ("CardLegendary", "SoundEffect", False, 0.9, 2.0),
    ("CardRare", "SoundEffect", False, 0.8, 1.5),
    ("CardNormal", "SoundEffect", False, 0.8, 1.0),
    ("PackAppear", "SoundEffect", False, 0.8, 1.0),
    ("PackIdle", "SoundEffect", False, 0.6, 0.6),
    ("PackLoot", "SoundEffect", False, 0.8, 0.8),
    ("PackOpen", "SoundEffect", False, 0.8, 1.2),
    ("PopUp", "SoundEffect", False, 0.7, 0.4),
    ("ButtonIn", "SoundEffect", False, 0.7, 0.2),
    ("ButtonOut", "SoundEffect", False, 0.7, 0.2),
    ("Purchase", "SoundEffect", False, 0.8, 1.0),
    ("UnlockTier", "SoundEffect", False, 0.8, 1.5),
    ("UnlockCharacters", "SoundEffect", False, 0.8, 1.5),
    ("CurrencyRollup", "SoundEffect", True, 0.6, 1.0),
    ("TutorialTick", "SoundEffect", False, 0.8, 0.4),
    ("lowstaminaaudio", "SoundEffect", False, 0.8, 1.0),
    ("abilitybaractivated", "SoundEffect", False, 0.8, 0.6),
    ("abilitybarfull", "SoundEffect", False, 0.8, 0.6),
    ("swingracket", "SoundEffect", False, 0.7, 0.3),
]
assert len(SOUNDS) == 61


def audio_sample_list():
    return {"type": "AudioSampleList", "data": {"samples": [
        {"event": name, "pool": pool, "loop": loop, "volume": volume,
         "clips": [{"name": "Audio/" + name, "length": length}]}
        for name, pool, loop, volume, length in SOUNDS]}}


def resources():
    return {
        "AudioSampleList": audio_sample_list(),
        "AudienceData": {"type": "AudienceData", "data": {
            "ReactionChance": 0.65, "PlayerCheerChance": 0.65, "IdleAnimationCount": 4,
            "PositiveAnimationCount": 3, "NegativeAnimationCount": 3}},
        "BuildNumber": {"type": "BuildNumberVariable", "data": {"BuildNumber": 1}},
        "TutorialSequences": {"type": "TutorialSequences", "data": tutorials()},
        "RewardCardDisplayReference": {"type": "RewardCardDisplayReference",
                                       "data": {"RewardCardSpriteDisplay": "RewardCardSpriteDisplay"}},
        # The tutorial's highlight overlay: the addressed key of its object template.
        "HighlightOverlayReference": {"type": "HighlightOverlayReference",
                                      "data": {"templateKey": "Tutorial/HighlightOverlay"}},
        "ProductCategories": {"type": "ProductCategories", "data": {"Items": [
            {"corvaProducts": ["coin", "gem"]},
            {"corvaProducts": [c[0] for c in CHARACTERS]},
            {"corvaProducts": [item for items in TABS.values() for item, _, _ in items]},
            {"corvaProducts": [name for name, *_ in CONSUMABLES]}]}},
    }


# ---------------------------------------------------------------------------
# Language texts: one asset per code of the Languages table, each a JSON
# object from localisation key to text. Every language has every key.

LANGUAGE_CODES = ["en", "fr", "de", "es", "it", "pt_br", "ja"]
TEXTS = {
    # tier names (the tier id is the key)
    "tier1": ["Rookie Court", "Court Débutant", "Anfängerplatz", "Pista Novato", "Campo Esordienti",
              "Quadra Novato", "ルーキーコート"],
    "tier2": ["Club Hall", "Salle du Club", "Vereinshalle", "Pabellón del Club", "Palestra del Club",
              "Ginásio do Clube", "クラブホール"],
    "tier3": ["City Arena", "Arène de la Ville", "Stadtarena", "Arena Urbana", "Arena Cittadina",
              "Arena da Cidade", "シティアリーナ"],
    "tier4": ["National Dome", "Dôme National", "Nationaldom", "Cúpula Nacional", "Cupola Nazionale",
              "Domo Nacional", "ナショナルドーム"],
    "tier5": ["Masters Stadium", "Stade des Maîtres", "Meisterstadion", "Estadio Maestro", "Stadio dei Maestri",
              "Estádio dos Mestres", "マスターズスタジアム"],
    "tier6": ["Legends Palace", "Palais des Légendes", "Palast der Legenden", "Palacio de Leyendas",
              "Palazzo delle Leggende", "Palácio das Lendas", "レジェンドパレス"],
    # rarities
    "rarity_common": ["Common", "Commun", "Gewöhnlich", "Común", "Comune", "Comum", "コモン"],
    "rarity_rare": ["Rare", "Rare", "Selten", "Raro", "Raro", "Raro", "レア"],
    "rarity_epic": ["Epic", "Épique", "Episch", "Épico", "Epico", "Épico", "エピック"],
    "rarity_legendary": ["Legendary", "Légendaire", "Legendär", "Legendario", "Leggendario", "Lendário",
                         "レジェンド"],
    # stats
    "stat_force": ["Force", "Force", "Kraft", "Fuerza", "Forza", "Força", "パワー"],
    "stat_speed": ["Speed", "Vitesse", "Tempo", "Velocidad", "Velocità", "Velocidade", "スピード"],
    "stat_jump": ["Jump", "Saut", "Sprung", "Salto", "Salto", "Salto", "ジャンプ"],
    "stat_stamina": ["Stamina", "Endurance", "Ausdauer", "Resistencia", "Resistenza", "Resistência", "スタミナ"],
    "stat_skill": ["Skill", "Technique", "Technik", "Habilidad", "Abilità", "Habilidade", "スキル"],
    # buttons and popups
    "ok_button": ["OK", "OK", "OK", "Aceptar", "OK", "OK", "OK"],
    "not_enough_funds": ["Not enough funds", "Fonds insuffisants", "Nicht genug Guthaben", "Fondos insuficientes",
                         "Fondi insufficienti", "Saldo insuficiente", "残高が足りません"],
    # notification channels and groups
    "notif_channel_general_name": ["General", "Général", "Allgemein", "General", "Generale", "Geral", "一般"],
    "notif_channel_general_desc": ["News and reminders", "Nouvelles et rappels", "Neuigkeiten und Erinnerungen",
                                   "Novedades y recordatorios", "Novità e promemoria", "Novidades e lembretes",
                                   "お知らせとリマインダー"],
    "notif_channel_rewards_name": ["Rewards", "Récompenses", "Belohnungen", "Recompensas", "Ricompense",
                                   "Recompensas", "報酬"],
    "notif_channel_rewards_desc": ["Packs and free coins", "Packs et pièces gratuites", "Pakete und Gratismünzen",
                                   "Sobres y monedas gratis", "Pacchetti e monete gratis",
                                   "Pacotes e moedas grátis", "パックと無料コイン"],
    "notif_group_rewards_summary": ["Rewards are waiting", "Des récompenses vous attendent",
                                    "Belohnungen warten", "Te esperan recompensas", "Ti aspettano ricompense",
                                    "Recompensas esperando por você", "報酬が待っています"],
    "notif_group_retention_summary": ["The court misses you", "Le court vous attend", "Der Platz vermisst dich",
                                      "La pista te echa de menos", "Il campo ti aspetta",
                                      "A quadra sente sua falta", "コートが待っています"],
}
# The notifications' title, body and summary keys.
NOTIFICATION_TEXTS = {
    "notif_promotions_template": [("New offer", "Nouvelle offre", "Neues Angebot", "Nueva oferta",
                                   "Nuova offerta", "Nova oferta", "新しいオファー"),
                                  ("A special offer is waiting in the shop.",
                                   "Une offre spéciale vous attend dans la boutique.",
                                   "Ein Sonderangebot wartet im Shop.", "Una oferta especial te espera en la tienda.",
                                   "Un'offerta speciale ti aspetta nel negozio.",
                                   "Uma oferta especial espera por você na loja.", "ショップで特別オファー実施中。")],
    "notif_retention_d1": [("Ready for a rematch?", "Prêt pour une revanche ?", "Bereit für eine Revanche?",
                            "¿Listo para la revancha?", "Pronto per la rivincita?", "Pronto para a revanche?",
                            "リベンジの準備はいい？"),
                           ("Your rivals are warming up.", "Vos rivaux s'échauffent.", "Deine Gegner wärmen sich auf.",
                            "Tus rivales están calentando.", "I tuoi rivali si stanno scaldando.",
                            "Seus rivais estão se aquecendo.", "ライバルがウォームアップ中。")],
    "notif_retention_d3": [("Grab your racket", "Prenez votre raquette", "Schnapp dir deinen Schläger",
                            "Coge tu raqueta", "Prendi la racchetta", "Pegue sua raquete", "ラケットを持とう"),
                           ("Three days without a smash!", "Trois jours sans smash !", "Drei Tage ohne Schmetterball!",
                            "¡Tres días sin un remate!", "Tre giorni senza una schiacciata!",
                            "Três dias sem uma cortada!", "3日間スマッシュなし！")],
    "notif_retention_d7": [("We kept your court warm", "Votre court vous attend", "Dein Platz wartet auf dich",
                            "Tu pista te espera", "Il tuo campo ti aspetta", "Sua quadra está esperando",
                            "コートが待っています"),
                           ("Come back and climb the tiers.", "Revenez gravir les niveaux.",
                            "Komm zurück und steig auf.", "Vuelve y sube de nivel.", "Torna e scala i livelli.",
                            "Volte e suba de nível.", "戻ってランクを上げよう。")],
    "notif_pack_ready": [("Pack ready", "Pack prêt", "Paket bereit", "Sobre listo", "Pacchetto pronto",
                          "Pacote pronto", "パックの準備完了"),
                         ("Your card pack can be opened now.", "Votre pack de cartes peut être ouvert.",
                          "Dein Kartenpaket kann jetzt geöffnet werden.", "Ya puedes abrir tu sobre de cartas.",
                          "Ora puoi aprire il tuo pacchetto di carte.", "Seu pacote de cartas já pode ser aberto.",
                          "カードパックを開けられます。")],
    "notif_pack_forgot_to_open": [("Unopened pack", "Pack non ouvert", "Ungeöffnetes Paket", "Sobre sin abrir",
                                   "Pacchetto non aperto", "Pacote fechado", "未開封のパック"),
                                  ("A card pack is still waiting for you.", "Un pack de cartes vous attend encore.",
                                   "Ein Kartenpaket wartet noch auf dich.", "Un sobre de cartas aún te espera.",
                                   "Un pacchetto di carte ti aspetta ancora.", "Um pacote de cartas ainda espera por você.",
                                   "カードパックがまだ待っています。")],
    "notif_free_coins": [("Free coins", "Pièces gratuites", "Gratismünzen", "Monedas gratis", "Monete gratis",
                          "Moedas grátis", "無料コイン"),
                         ("Collect your free coins.", "Récupérez vos pièces gratuites.", "Hol dir deine Gratismünzen.",
                          "Recoge tus monedas gratis.", "Raccogli le tue monete gratis.", "Pegue suas moedas grátis.",
                          "無料コインを受け取ろう。")],
}


# The free-coins reminders: the coins are ready, and they were left uncollected.
NOTIFICATION_TEXTS["notif_free_coins_ready"] = [
    ("Free coins ready", "Pièces gratuites prêtes", "Gratismünzen bereit", "Monedas gratis listas",
     "Monete gratis pronte", "Moedas grátis prontas", "無料コインの準備完了"),
    ("Your free coins are ready to collect.", "Vos pièces gratuites sont prêtes à être récupérées.",
     "Deine Gratismünzen liegen bereit.", "Tus monedas gratis están listas para recoger.",
     "Le tue monete gratis sono pronte da raccogliere.", "Suas moedas grátis estão prontas para coletar.",
     "無料コインを受け取れます。")]
NOTIFICATION_TEXTS["notif_free_coins_forgot_to_collect"] = [
    ("Coins waiting", "Des pièces vous attendent", "Münzen warten", "Monedas esperando", "Monete in attesa",
     "Moedas esperando", "コインが待っています"),
    ("You have not collected your free coins yet.", "Vous n'avez pas encore récupéré vos pièces gratuites.",
     "Du hast deine Gratismünzen noch nicht abgeholt.", "Aún no has recogido tus monedas gratis.",
     "Non hai ancora raccolto le tue monete gratis.", "Você ainda não coletou suas moedas grátis.",
     "無料コインをまだ受け取っていません。")]

# The texts of the windows and popups, by the keys the code shows them by
# (the game's key table, the popups' and windows' own keys, the tiers'
# highest-tier captions and the consumables' names). "{0}" and "{1}" are
# filled in by the code.
WINDOW_TEXTS = {
    # connection, sign-in and version popups
    "connection_failed": ["Connection failed", "Échec de la connexion", "Verbindung fehlgeschlagen",
                          "Error de conexión", "Connessione non riuscita", "Falha na conexão", "接続に失敗しました"],
    "please_try_again": ["Please check your connection and try again.",
                         "Vérifiez votre connexion et réessayez.",
                         "Bitte prüfe deine Verbindung und versuche es erneut.",
                         "Comprueba tu conexión e inténtalo de nuevo.",
                         "Controlla la connessione e riprova.", "Verifique sua conexão e tente novamente.",
                         "接続を確認して、もう一度お試しください。"],
    "reconnect_title": ["Connection lost", "Connexion perdue", "Verbindung unterbrochen", "Conexión perdida",
                        "Connessione persa", "Conexão perdida", "接続が切れました"],
    "reconnect_info": ["The connection to the server was lost.", "La connexion au serveur a été perdue.",
                       "Die Verbindung zum Server wurde unterbrochen.", "Se perdió la conexión con el servidor.",
                       "La connessione al server è stata persa.", "A conexão com o servidor foi perdida.",
                       "サーバーとの接続が切れました。"],
    "reconnect_button": ["Reconnect", "Se reconnecter", "Neu verbinden", "Reconectar", "Riconnetti", "Reconectar",
                         "再接続"],
    "login_elsewhere": ["Your account was signed in on another device.",
                        "Votre compte s'est connecté sur un autre appareil.",
                        "Dein Konto wurde auf einem anderen Gerät angemeldet.",
                        "Tu cuenta se ha conectado en otro dispositivo.",
                        "Il tuo account ha effettuato l'accesso su un altro dispositivo.",
                        "Sua conta foi conectada em outro dispositivo.",
                        "別の端末であなたのアカウントにログインしました。"],
    "login_error": ["Sign-in error", "Erreur de connexion", "Anmeldefehler", "Error al iniciar sesión",
                    "Errore di accesso", "Erro de login", "ログインエラー"],
    "account_in_deletion": ["This account is being deleted.", "Ce compte est en cours de suppression.",
                            "Dieses Konto wird gerade gelöscht.", "Esta cuenta se está eliminando.",
                            "Questo account è in fase di eliminazione.", "Esta conta está sendo excluída.",
                            "このアカウントは削除手続き中です。"],
    "login_cancel": ["Sign-in was cancelled.", "La connexion a été annulée.", "Die Anmeldung wurde abgebrochen.",
                     "Se canceló el inicio de sesión.", "L'accesso è stato annullato.", "O login foi cancelado.",
                     "ログインがキャンセルされました。"],
    "login_fail": ["Sign-in failed. Please try again.", "La connexion a échoué. Veuillez réessayer.",
                   "Die Anmeldung ist fehlgeschlagen. Bitte versuche es erneut.",
                   "No se pudo iniciar sesión. Inténtalo de nuevo.", "Accesso non riuscito. Riprova.",
                   "Falha no login. Tente novamente.", "ログインできませんでした。もう一度お試しください。"],
    "login_already_linked": ["This account is already linked to another player.",
                             "Ce compte est déjà lié à un autre joueur.",
                             "Dieses Konto ist bereits mit einem anderen Spieler verknüpft.",
                             "Esta cuenta ya está vinculada a otro jugador.",
                             "Questo account è già collegato a un altro giocatore.",
                             "Esta conta já está vinculada a outro jogador.",
                             "このアカウントはすでに別のプレイヤーと連携しています。"],
    "soft_upgrade_tittle": ["Update available", "Mise à jour disponible", "Update verfügbar",
                            "Actualización disponible", "Aggiornamento disponibile", "Atualização disponível",
                            "アップデートがあります"],
    "soft_upgrade_body": ["A new version of the game is available. Update now?",
                          "Une nouvelle version du jeu est disponible. Mettre à jour maintenant ?",
                          "Eine neue Version des Spiels ist verfügbar. Jetzt aktualisieren?",
                          "Hay una nueva versión del juego. ¿Actualizar ahora?",
                          "È disponibile una nuova versione del gioco. Aggiornare ora?",
                          "Uma nova versão do jogo está disponível. Atualizar agora?",
                          "新しいバージョンがあります。今すぐアップデートしますか？"],
    "force_upgrade_body": ["Update the game to keep playing.", "Mettez le jeu à jour pour continuer à jouer.",
                           "Aktualisiere das Spiel, um weiterzuspielen.",
                           "Actualiza el juego para seguir jugando.", "Aggiorna il gioco per continuare a giocare.",
                           "Atualize o jogo para continuar jogando.",
                           "プレイを続けるにはゲームをアップデートしてください。"],
    "soft_force_upgrade_button": ["Update", "Mettre à jour", "Aktualisieren", "Actualizar", "Aggiorna", "Atualizar",
                                  "アップデート"],
    # error and confirmation popups
    "generic_error_title": ["Something went wrong", "Une erreur s'est produite", "Etwas ist schiefgelaufen",
                            "Algo salió mal", "Qualcosa è andato storto", "Algo deu errado", "エラーが発生しました"],
    "generic_error_body": ["Please try again later.", "Veuillez réessayer plus tard.",
                           "Bitte versuche es später erneut.", "Inténtalo de nuevo más tarde.", "Riprova più tardi.",
                           "Tente novamente mais tarde.", "しばらくしてからもう一度お試しください。"],
    "gacha_error_title": ["Card pack error", "Erreur de pack", "Fehler beim Kartenpaket", "Error del sobre",
                          "Errore del pacchetto", "Erro no pacote", "カードパックのエラー"],
    "gacha_error_body": ["The card pack could not be opened (error {0}).",
                         "Le pack de cartes n'a pas pu être ouvert (erreur {0}).",
                         "Das Kartenpaket konnte nicht geöffnet werden (Fehler {0}).",
                         "No se pudo abrir el sobre de cartas (error {0}).",
                         "Impossibile aprire il pacchetto di carte (errore {0}).",
                         "Não foi possível abrir o pacote de cartas (erro {0}).",
                         "カードパックを開けませんでした（エラー {0}）。"],
    "free_coins_error_title": ["Free coins unavailable", "Pièces gratuites indisponibles",
                               "Gratismünzen nicht verfügbar", "Monedas gratis no disponibles",
                               "Monete gratis non disponibili", "Moedas grátis indisponíveis",
                               "無料コインを受け取れません"],
    "free_coins_error_body": ["The free coins could not be collected (error {0}).",
                              "Les pièces gratuites n'ont pas pu être récupérées (erreur {0}).",
                              "Die Gratismünzen konnten nicht abgeholt werden (Fehler {0}).",
                              "No se pudieron recoger las monedas gratis (error {0}).",
                              "Impossibile raccogliere le monete gratis (errore {0}).",
                              "Não foi possível coletar as moedas grátis (erro {0}).",
                              "無料コインを受け取れませんでした（エラー {0}）。"],
    "not_enough_coins_title": ["You need more coins.", "Il vous faut plus de pièces.", "Du brauchst mehr Münzen.",
                               "Necesitas más monedas.", "Ti servono più monete.", "Você precisa de mais moedas.",
                               "コインが足りません。"],
    "not_enough_gems_title": ["You need more gems.", "Il vous faut plus de gemmes.", "Du brauchst mehr Edelsteine.",
                              "Necesitas más gemas.", "Ti servono più gemme.", "Você precisa de mais gemas.",
                              "ジェムが足りません。"],
    "ad_not_found": ["No video available", "Aucune vidéo disponible", "Kein Video verfügbar",
                     "No hay vídeos disponibles", "Nessun video disponibile", "Nenhum vídeo disponível",
                     "動画がありません"],
    "ad_unavailable_try_again": ["No video can be shown right now. Please try again later.",
                                 "Aucune vidéo ne peut être affichée pour le moment. Réessayez plus tard.",
                                 "Gerade kann kein Video gezeigt werden. Bitte versuche es später erneut.",
                                 "Ahora no se puede mostrar ningún vídeo. Inténtalo más tarde.",
                                 "Al momento non è possibile mostrare video. Riprova più tardi.",
                                 "Nenhum vídeo pode ser exibido agora. Tente novamente mais tarde.",
                                 "現在、動画を再生できません。しばらくしてからお試しください。"],
    "exit": ["Exit", "Quitter", "Beenden", "Salir", "Esci", "Sair", "終了"],
    "exit_confirmation": ["Do you want to quit the game?", "Voulez-vous quitter le jeu ?",
                          "Möchtest du das Spiel beenden?", "¿Quieres salir del juego?", "Vuoi uscire dal gioco?",
                          "Deseja sair do jogo?", "ゲームを終了しますか？"],
    "leave_game_confirmation": ["Are you sure you want to leave?", "Voulez-vous vraiment partir ?",
                                "Willst du wirklich gehen?", "¿Seguro que quieres salir?", "Vuoi davvero uscire?",
                                "Tem certeza de que deseja sair?", "本当に終了しますか？"],
    "yes": ["Yes", "Oui", "Ja", "Sí", "Sì", "Sim", "はい"],
    "no": ["No", "Non", "Nein", "No", "No", "Não", "いいえ"],
    # the generic popup's skins
    "targeted_ads_popup_title": ["Personalised ads", "Publicités personnalisées", "Personalisierte Werbung",
                                 "Anuncios personalizados", "Annunci personalizzati", "Anúncios personalizados",
                                 "パーソナライズ広告"],
    "targeted_ads_popup_consent_description": [
        "Allow us to show you ads based on your interests?",
        "Nous autorisez-vous à afficher des publicités selon vos centres d'intérêt ?",
        "Dürfen wir dir Werbung passend zu deinen Interessen zeigen?",
        "¿Nos permites mostrarte anuncios según tus intereses?",
        "Ci consenti di mostrarti annunci in base ai tuoi interessi?",
        "Permite que mostremos anúncios com base nos seus interesses?",
        "興味に合わせた広告の表示を許可しますか？"],
    "targeted_ads_popup_revoke_description": [
        "You can stop personalised ads at any time. Ads will still be shown.",
        "Vous pouvez arrêter les publicités personnalisées à tout moment. Des publicités resteront affichées.",
        "Du kannst personalisierte Werbung jederzeit abschalten. Werbung wird weiterhin gezeigt.",
        "Puedes desactivar los anuncios personalizados cuando quieras. Se seguirán mostrando anuncios.",
        "Puoi disattivare gli annunci personalizzati in qualsiasi momento. Gli annunci verranno comunque mostrati.",
        "Você pode desativar os anúncios personalizados a qualquer momento. Anúncios continuarão sendo exibidos.",
        "パーソナライズ広告はいつでも停止できます。広告自体は引き続き表示されます。"],
    "allow_button": ["Allow", "Autoriser", "Erlauben", "Permitir", "Consenti", "Permitir", "許可する"],
    "no_thanks_button": ["No, thanks", "Non merci", "Nein, danke", "No, gracias", "No, grazie", "Não, obrigado",
                         "結構です"],
    "keep_button": ["Keep", "Conserver", "Behalten", "Mantener", "Mantieni", "Manter", "そのままにする"],
    "revoke_button": ["Revoke", "Révoquer", "Widerrufen", "Revocar", "Revoca", "Revogar", "取り消す"],
    "pre_review_popup_title": ["Enjoying the game?", "Le jeu vous plaît ?", "Gefällt dir das Spiel?",
                               "¿Te gusta el juego?", "Ti piace il gioco?", "Está curtindo o jogo?",
                               "ゲームを楽しんでいますか？"],
    "pre_review_popup_description": ["Tell us what you think with a rating in the store.",
                                     "Donnez-nous votre avis en notant le jeu dans la boutique.",
                                     "Sag uns deine Meinung mit einer Bewertung im Store.",
                                     "Danos tu opinión con una valoración en la tienda.",
                                     "Facci sapere cosa ne pensi con una valutazione nello store.",
                                     "Diga o que acha com uma avaliação na loja.",
                                     "ストアで評価して感想を聞かせてください。"],
    "rate_us": ["Rate us", "Notez-nous", "Bewerte uns", "Valóranos", "Valutaci", "Avalie-nos", "評価する"],
    # settings and language popups
    "settings_popup_title": ["Settings", "Paramètres", "Einstellungen", "Ajustes", "Impostazioni", "Configurações",
                             "設定"],
    "settings_popup_credits": ["Credits", "Crédits", "Mitwirkende", "Créditos", "Riconoscimenti", "Créditos",
                               "クレジット"],
    "language_system_language": ["System language ({0})", "Langue du système ({0})", "Systemsprache ({0})",
                                 "Idioma del sistema ({0})", "Lingua di sistema ({0})", "Idioma do sistema ({0})",
                                 "システムの言語（{0}）"],
    "logout_button": ["Log out", "Se déconnecter", "Abmelden", "Cerrar sesión", "Esci dall'account", "Sair da conta",
                      "ログアウト"],
    "connect_to_facebook": ["Connect to Facebook", "Se connecter à Facebook", "Mit Facebook verbinden",
                            "Conectar con Facebook", "Connetti a Facebook", "Conectar ao Facebook", "Facebookと連携"],
    "sign_out_from_apple": ["Sign out from Apple", "Se déconnecter d'Apple", "Von Apple abmelden",
                            "Cerrar sesión de Apple", "Esci da Apple", "Sair da Apple", "Appleからサインアウト"],
    "signin_with_apple": ["Sign in with Apple", "Se connecter avec Apple", "Mit Apple anmelden",
                          "Iniciar sesión con Apple", "Accedi con Apple", "Entrar com a Apple", "Appleでサインイン"],
    # menus, card packs, match and profile
    "guest": ["Guest", "Invité", "Gast", "Invitado", "Ospite", "Convidado", "ゲスト"],
    "claim_label": ["Claim", "Récupérer", "Abholen", "Reclamar", "Riscatta", "Resgatar", "受け取る"],
    "gacha_unlocking_takes": ["Unlocking takes", "Déverrouillage en", "Freischalten dauert", "El desbloqueo tarda",
                              "Lo sblocco richiede", "O desbloqueio leva", "開封までの時間"],
    "gacha_unlock_in": ["Unlocks in", "Déverrouillé dans", "Frei in", "Se desbloquea en", "Si sblocca tra",
                        "Desbloqueia em", "開封まで"],
    "gems": ["Gems", "Gemmes", "Edelsteine", "Gemas", "Gemme", "Gemas", "ジェム"],
    "levelup_reached": ["You reached level {0}!", "Vous avez atteint le niveau {0} !", "Du hast Level {0} erreicht!",
                        "¡Has alcanzado el nivel {0}!", "Hai raggiunto il livello {0}!",
                        "Você alcançou o nível {0}!", "レベル{0}に到達しました！"],
    "level_label": ["Level", "Niveau", "Level", "Nivel", "Livello", "Nível", "レベル"],
    "loading_label": ["Loading…", "Chargement…", "Wird geladen…", "Cargando…", "Caricamento…", "Carregando…",
                      "読み込み中…"],
    "match_result_winner": ["Winner", "Vainqueur", "Sieger", "Ganador", "Vincitore", "Vencedor", "勝者"],
    "Match_starts_in": ["Match starts in {0}", "Le match commence dans {0}", "Das Match beginnt in {0}",
                        "El partido empieza en {0}", "La partita inizia tra {0}", "A partida começa em {0}",
                        "{0}秒後に試合開始"],
    "waiting_opponent_label": ["Waiting for your opponent…", "En attente de l'adversaire…", "Warte auf den Gegner…",
                               "Esperando al rival…", "In attesa dell'avversario…", "Aguardando o adversário…",
                               "対戦相手を待っています…"],
    "tier_card_level": ["Unlocks at level {0}", "Débloqué au niveau {0}", "Freigeschaltet ab Level {0}",
                        "Se desbloquea en el nivel {0}", "Si sblocca al livello {0}", "Desbloqueia no nível {0}",
                        "レベル{0}で解放"],
    "tier_card_front_rule": ["Sets to win: {0} · Points per set: {1}", "Sets gagnants : {0} · Points par set : {1}",
                             "Sätze zum Sieg: {0} · Punkte pro Satz: {1}", "Sets para ganar: {0} · Puntos por set: {1}",
                             "Set da vincere: {0} · Punti per set: {1}", "Sets para vencer: {0} · Pontos por set: {1}",
                             "勝利に必要なセット数：{0}・1セットのポイント：{1}"],
    "product_type_coins": ["Coins", "Pièces", "Münzen", "Monedas", "Monete", "Moedas", "コイン"],
    "product_type_character": ["Character", "Personnage", "Charakter", "Personaje", "Personaggio", "Personagem",
                               "キャラクター"],
    "product_type_equipment": ["Equipment", "Équipement", "Ausrüstung", "Equipamiento", "Equipaggiamento",
                               "Equipamento", "装備"],
    "product_type_power": ["Power-up", "Bonus", "Power-up", "Potenciador", "Potenziamento", "Power-up",
                           "パワーアップ"],
    "max_level": ["Max level", "Niveau max", "Max. Level", "Nivel máx.", "Livello max", "Nível máx.", "最大レベル"],
    "reach_tornel": ["Reach tier", "Atteignez la ligue", "Erreiche Liga", "Alcanza la liga", "Raggiungi la lega",
                     "Alcance a liga", "到達リーグ"],
    # the prize road's progress and timer
    "collected": ["Collected", "Récupéré", "Abgeholt", "Recogido", "Riscattato", "Coletado", "受け取り済み"],
    "starts_in": ["Starts in", "Commence dans", "Beginnt in", "Empieza en", "Inizia tra", "Começa em", "開始まで"],
    "collect_now": ["Collect now", "Récupérer", "Jetzt abholen", "Recoger ahora", "Riscatta ora", "Coletar agora",
                    "今すぐ受け取る"],
    "ends_in": ["Ends in", "Se termine dans", "Endet in", "Termina en", "Termina tra", "Termina em", "終了まで"],
    # the set break's consumables, by product name
    "RareStaminaDrink": ["Stamina Drink", "Boisson d'endurance", "Ausdauerdrink", "Bebida de resistencia",
                         "Bevanda energetica", "Bebida de resistência", "スタミナドリンク"],
    "CommonEnergySnack": ["Energy Snack", "En-cas énergétique", "Energiesnack", "Snack energético",
                          "Snack energetico", "Lanche energético", "エナジースナック"],
}
# A tier's name as the profile's highest tier and a locked item's unlock tier show it.
for _tier in TIERS:
    WINDOW_TEXTS["stats_" + _tier] = list(TEXTS[_tier])


# The names a reward card shows for a product, by its wallet name: the
# currencies (with their plurals), characters, equipment and card packs. A
# pack is named as its visual set.
PRODUCT_TEXTS = {
    "coin": ["Coin", "Pièce", "Münze", "Moneda", "Moneta", "Moeda", "コイン"],
    "coin_plural": ["Coins", "Pièces", "Münzen", "Monedas", "Monete", "Moedas", "コイン"],
    "gem": ["Gem", "Gemme", "Edelstein", "Gema", "Gemma", "Gema", "ジェム"],
    "gem_plural": ["Gems", "Gemmes", "Edelsteine", "Gemas", "Gemme", "Gemas", "ジェム"],
    "character_ace": ["Ace"] * 6 + ["エース"],
    "character_blaze": ["Blaze"] * 6 + ["ブレイズ"],
    "character_luna": ["Luna"] * 6 + ["ルナ"],
    "character_titan": ["Titan"] * 6 + ["タイタン"],
    "character_volt": ["Volt"] * 6 + ["ボルト"],
    "character_nova": ["Nova"] * 6 + ["ノヴァ"],
    "jersey_001": ["Club Jersey", "Maillot du club", "Vereinstrikot", "Camiseta del club", "Maglia del club",
                   "Camisa do clube", "クラブジャージ"],
    "jersey_flash": ["Flash Jersey", "Maillot Éclair", "Blitz-Trikot", "Camiseta Relámpago", "Maglia Lampo",
                     "Camisa Relâmpago", "フラッシュジャージ"],
    "jersey_royal": ["Royal Jersey", "Maillot Royal", "Königliches Trikot", "Camiseta Real", "Maglia Reale",
                     "Camisa Real", "ロイヤルジャージ"],
    "wrists_001": ["Club Wristbands", "Poignets du club", "Vereins-Schweißbänder", "Muñequeras del club",
                   "Polsini del club", "Munhequeiras do clube", "クラブリストバンド"],
    "wrists_grip": ["Grip Wristbands", "Poignets Grip", "Griff-Schweißbänder", "Muñequeras de agarre",
                    "Polsini Grip", "Munhequeiras de pegada", "グリップリストバンド"],
    "wrists_titan": ["Titan Wristbands", "Poignets Titan", "Titan-Schweißbänder", "Muñequeras Titán",
                     "Polsini Titano", "Munhequeiras Titã", "タイタンリストバンド"],
    "shoes_001": ["Club Shoes", "Chaussures du club", "Vereinsschuhe", "Zapatillas del club", "Scarpe del club",
                  "Tênis do clube", "クラブシューズ"],
    "shoes_sprint": ["Sprint Shoes", "Chaussures Sprint", "Sprintschuhe", "Zapatillas Sprint", "Scarpe Sprint",
                     "Tênis Sprint", "スプリントシューズ"],
    "shoes_rocket": ["Rocket Shoes", "Chaussures Fusée", "Raketenschuhe", "Zapatillas Cohete", "Scarpe Razzo",
                     "Tênis Foguete", "ロケットシューズ"],
    "shorts_001": ["Club Shorts", "Short du club", "Vereinsshorts", "Pantalón del club", "Pantaloncini del club",
                   "Short do clube", "クラブショーツ"],
    "shorts_flex": ["Flex Shorts", "Short Flex", "Flex-Shorts", "Pantalón Flex", "Pantaloncini Flex", "Short Flex",
                    "フレックスショーツ"],
    "shorts_aero": ["Aero Shorts", "Short Aéro", "Aero-Shorts", "Pantalón Aero", "Pantaloncini Aero", "Short Aero",
                    "エアロショーツ"],
    "racket_frame_001": ["Club Racket", "Raquette du club", "Vereinsschläger", "Raqueta del club",
                         "Racchetta del club", "Raquete do clube", "クラブラケット"],
    "racket_carbon": ["Carbon Racket", "Raquette Carbone", "Carbonschläger", "Raqueta de carbono",
                      "Racchetta in carbonio", "Raquete de carbono", "カーボンラケット"],
    "racket_phoenix": ["Phoenix Racket", "Raquette Phénix", "Phönix-Schläger", "Raqueta Fénix", "Racchetta Fenice",
                       "Raquete Fênix", "フェニックスラケット"],
}


def product_texts(tables):
    """The reward-card names of every product a wallet bundle gives."""
    texts = {key: list(values) for key, values in PRODUCT_TEXTS.items()}
    visual_tags = {visual: tag for _, visual, tag, _, _ in PACK_VISUALS}
    for row in tables["GachaPack"]:
        texts[row["id"]] = list(HUD_TEXTS[visual_tags[row["visual_id"]]])
    # The consumables' names are among the windows' texts.
    given = {row["product_name"] for row in tables["qbx.bundle_products"]}
    missing = sorted(given - set(texts) - set(WINDOW_TEXTS))
    assert not missing, ("products a bundle gives without a name", missing)
    return texts


def language_texts(tables):
    """The text asset of every language code of the Languages table."""
    codes = [row["language_code"] for row in tables["Languages"]]
    assert codes == LANGUAGE_CODES, codes
    texts = dict(TEXTS)
    assert not set(HUD_TEXTS) & set(texts)
    texts.update(HUD_TEXTS)
    check_menu_tutorials()
    assert not set(MENU_TUTORIAL_TEXTS) & set(texts)
    texts.update(MENU_TUTORIAL_TEXTS)
    assert not set(MATCH_TUTORIAL_TEXTS) & set(texts)
    texts.update(MATCH_TUTORIAL_TEXTS)
    assert not set(WINDOW_TEXTS) & set(texts)
    texts.update(WINDOW_TEXTS)
    product_names = product_texts(tables)
    assert not set(product_names) & set(texts)
    texts.update(product_names)
    for message, (title, body) in NOTIFICATION_TEXTS.items():
        texts[message + "_title"] = list(title)
        texts[message + "_body"] = list(body)
        texts[message + "_summary"] = list(title)
    # Every key the bundled tables and assets name for a text.
    named = set(TIERS) | {"rarity_" + r.lower() for r in RARITIES} | {"stat_" + s for s in STATS}
    named |= {tag for _, _, tag, _, _ in PACK_VISUALS} | {"gacha_premium_pack"}
    named |= tutorial_text_keys(TUTORIAL_SEQUENCES)
    for row in tables["NotificationsList"]:
        named |= {row["text"], row["androidTitle"], row["androidSummaryText"]}
    named |= {row["name"] for row in tables["NotificationsChannels"]}
    named |= {row["description"] for row in tables["NotificationsChannels"]}
    named |= {row["summaryText"] for row in tables["NotificationsStackingGroups"]}
    missing = named - set(texts)
    assert not missing, sorted(missing)
    for key, values in texts.items():
        assert len(values) == len(codes) and all(values), key
    return {code: {key: texts[key][i] for key in sorted(texts)} for i, code in enumerate(codes)}


def table_text(rows):
    if not rows:
        return "[]\n"
    lines = [json.dumps(row, ensure_ascii=False, separators=(", ", ": ")) for row in rows]
    return "[\n  " + ",\n  ".join(lines) + "\n]\n"


# ---- the bundled promotion campaigns ----
# Display types: the promotion popup, the shop's offer rows (70), its gem
# counter (80), its bundle badges (120) and a bundle's start page (130).
PROMO_DISPLAY_TYPES = [("PromotionPopup", 10), ("ShopOffers", 70), ("ShopGems", 80), ("ShopBundles", 120),
                       ("StartPagePopup", 130)]
# What a redirect parameter's first part may name besides a display type.
PROMO_REDIRECT_TARGETS = ["GachaPack", "ProgressiveVideoAds", "DailyDeals", "BundleBadge"]
PROMO_START = 1704067200   # 2024-01-01 00:00 UTC
PROMO_END = 4102444800     # 2100-01-01 00:00 UTC
# The engine's offer types: none, information, time-based, triggered.
PROMO_OFFER_TYPES = {"None": 0, "Information": 50, "TimeBased": 100, "Triggered": 150}


def promo_display(value, path, sets=None):
    """One display: its type, its layout's address and what its layout's promo set is given."""
    display = {"Type": {"layoutType": value}, "AssetPath": path}
    if sets:
        display["setsData"] = sets
    return display


def promo_offer(campaign, offer_type, displays, actions, **extra):
    offer = {"campaignId": campaign, "offerType": PROMO_OFFER_TYPES[offer_type], "startDate": PROMO_START, "endDate": PROMO_END,
             "displayConfigs": [promo_display(*display) for display in displays],
             "actionConfigs": [{"ActionId": action_id, "MethodName": method, "Parameter": parameter}
                               for action_id, method, parameter in actions]}
    offer.update(extra)
    return offer


def campaigns():
    """The package list, the offers by campaign and the display-types asset."""
    shop = "corva_shop_launch"
    popup = "corva_gem_rescue"
    offers = {
        shop: {
            "shop_pack_super": promo_offer(
                shop, "TimeBased",
                [(70, "Promo/ShopOfferRow", {"transaction_id": "buy_pack_premium_super",
                                             "pack_id": "pack_premium_super"})],
                [("buy", "Purchase", "buy_pack_premium_super")]),
            # The row paid with coins.
            "shop_stamina_drink": promo_offer(
                shop, "TimeBased",
                [(70, "Promo/ShopOfferRow", {"transaction_id": "BuyConsumableRareStaminaDrink",
                                             "product_id": "RareStaminaDrink"})],
                [("buy", "Purchase", "BuyConsumableRareStaminaDrink")]),
            "shop_gems_medium": promo_offer(
                shop, "TimeBased",
                [(80, "Promo/ShopGemsCounter", {"transaction_id": "buy_gems_medium", "product_id": "gem"})],
                [("buy", "Purchase", "buy_gems_medium")]),
            "shop_bundle_mega": promo_offer(
                shop, "TimeBased",
                [(120, "Promo/ShopBundleBadge", {"transaction_id": "buy_pack_premium_mega",
                                                 "pack_id": "pack_premium_mega"}),
                 (130, "Promo/BundleStartPage", {"transaction_id": "buy_pack_premium_mega",
                                                 "pack_id": "pack_premium_mega"})],
                [("open", "RedirectToTarget", "BundleBadge"),
                 ("buy", "Purchase", "buy_pack_premium_mega")]),
            # The page of the progressive rewarded videos (the shop's display type 130).
            "shop_progressive_videos": promo_offer(
                shop, "TimeBased", [(130, "Promo/ProgressiveVideos")],
                [("watch", "RedirectToTarget", "ProgressiveVideoAds")]),
        },
        popup: {
            # Offered when the player is short of gems.
            "gem_rescue_popup": promo_offer(
                popup, "Triggered", [(10, "Promo/GemRescuePopup", {"transaction_id": "buy_gems_small",
                                                                   "product_id": "gem"})],
                [("buy", "Purchase", "buy_gems_small"), ("close", "Dismiss", "")],
                popupTriggerConfig={"kind": "TriggerOnEvent", "name": "gem_rescue_shortage",
                                    "activationEventConfig": {"EventsNames": ["ON_NOT_ENOUGH_GEM_EVENT"]}}),
        },
    }
    packages = {"Packages": [{"CampaignId": name, "DownloadDate": PROMO_START, "ExpireDate": PROMO_END}
                             for name in offers],
                "downloadList": []}
    display_types = {"displayTypes": [{"name": name, "value": value} for name, value in PROMO_DISPLAY_TYPES]}
    return packages, offers, display_types


def check_campaigns(tables, packages, offers, display_types):
    """Every offer is valid as the promotion engine reads it and names what exists."""
    transactions = {row["name"] for row in tables["qbx.transactions"]}
    products = {row["name"] for row in tables["qbx.products"]}
    packs = {row["id"] for row in tables["GachaPack"]}
    # What each key of a display's sets names, as its layout's setters take it.
    named_by_set = {"transaction_id": transactions, "product_id": products, "pack_id": packs}
    types = {entry["value"]: entry["name"] for entry in display_types["displayTypes"]}
    assert len(types) == len(display_types["displayTypes"]), "a display type value is listed twice"
    listed = [package["CampaignId"] for package in packages["Packages"]]
    assert sorted(listed) == sorted(offers), "the package list and the campaigns differ"
    for package in packages["Packages"]:
        assert package["DownloadDate"] < package["ExpireDate"], package
    for campaign, by_name in offers.items():
        assert by_name, "campaign %s has no offer" % campaign
        for name, offer in by_name.items():
            where = "%s/%s" % (campaign, name)
            assert offer["campaignId"] == campaign, where
            assert offer["offerType"] in PROMO_OFFER_TYPES.values(), where
            assert PROMO_START <= offer["startDate"] < offer["endDate"], where
            assert offer.get("resumeTriggerConfig") is None or offer.get("interruptTriggerConfig"), where
            seen = set()
            for display in offer["displayConfigs"]:
                value = display["Type"]["layoutType"]
                assert value in types, "%s: display type %d is not listed" % (where, value)
                assert value not in seen, "%s: display type %d twice" % (where, value)
                seen.add(value)
                for key, named in display.get("setsData", {}).items():
                    assert key in named_by_set, "%s: unknown set key %s" % (where, key)
                    assert named in named_by_set[key], "%s: %s names no %s" % (where, key, named)
            for action in offer["actionConfigs"]:
                method, parameter = action["MethodName"], action["Parameter"]
                assert method in ("Purchase", "RedirectToTarget", "OpenURL", "Dismiss"), where
                if method == "Purchase":
                    assert parameter in transactions, "%s: no transaction %s" % (where, parameter)
                if method == "RedirectToTarget":
                    target = parameter.split("!")[0]
                    assert target in PROMO_REDIRECT_TARGETS or target in types.values(), where
                if method == "OpenURL":
                    assert parameter.startswith("https://"), where


# ---------------------------------------------------------------------------
# The ad services' ids of each build environment, which the client's build
# writes into that environment's settings: the mediation app keys the
# mediation service issued for the app (one per platform; Development and
# Testing share theirs) and the mobile-ads application id.

ADMOB_APP_ID = "ca-app-pub-6159372648015736~1384652907"
MEDIATION_APP_KEYS = {"Development": ("2c9f07e3a", "2d3e84f1c"), "Testing": ("2c9f07e3a", "2d3e84f1c"),
                      "Staging": ("3a70d5c92", "3b16e0a47"), "Production": ("4e2b9d06f", "4f81a3c5e")}


# The in-house analytics intake: the API key and HMAC key of each analytics
# environment (test values, GUID texts; a deployment writes the real ones),
# which every build environment's settings carry (the client picks the pair
# of its build: Development, Testing and Staging use "staging"), and the
# intake's host name after the API key label (".invalid" names never
# resolve, so a build that sends finds no intake).
ANALYTICS_KEYS = {"staging": ("5f0c2a7e-3b91-4d6a-8e24-7a1c9b3d5e60", "c81d4e2f-6a07-4b35-9f1e-2d8a6c4b7e19"),
                  "production": ("9a3e6b14-2c58-4f7d-b0a9-4e6d1c8f2b37", "2e7f9c03-8d4a-4b61-a5c2-6f1b3e9d7a48")}
ANALYTICS_INTAKE_DOMAIN_SUFFIX = ".intake.corva-analytics.invalid"
# The analytics library's own client-metrics intake (its path is fixed).
ANALYTICS_METRICS_ENDPOINT = "https://metrics.corva.invalid/client_metrics"
# The attribution service of each build environment: the developer key, the
# store's public key for receipt checks and the phone maker's app id (test
# values; a deployment supplies the real file), and where the desktop
# build's attribution SDK posts its calls (".invalid": nowhere).
ATTRIBUTION_SETTINGS = {"appsflyerDevKey": "tQ7v2kXpR9mZ4bLw8cNf3A",
                        "appsflyerAndroidPublicKey": "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAtestkey0corva",
                        "appsflyerIosAppId": "id1498273650",
                        "attributionEndpoint": "https://attribution.corva.invalid/sdk"}


def environments():
    result = {}
    staging_api, staging_hmac = ANALYTICS_KEYS["staging"]
    production_api, production_hmac = ANALYTICS_KEYS["production"]
    for name, (android, ios) in MEDIATION_APP_KEYS.items():
        result[name] = {"ostrelMetricsEndpoint": ANALYTICS_METRICS_ENDPOINT,
                        "ironSourceAppKeyAndroid": android, "ironSourceAppKeyIos": ios,
                        "adMobAppIdAndroid": ADMOB_APP_ID, "adMobAppIdIos": ADMOB_APP_ID,
                        "ostrelStagingApiKey": staging_api, "ostrelStagingHmacKey": staging_hmac,
                        "ostrelProductionApiKey": production_api, "ostrelProductionHmacKey": production_hmac,
                        "ostrelIntakeDomainSuffix": ANALYTICS_INTAKE_DOMAIN_SUFFIX,
                        **ATTRIBUTION_SETTINGS}
    return result


# The analytics event twins the game ships: each names its event and the
# values of the twin's properties (a property left out is absent).

def analytics_twins():
    return {
        "PrizeRoadClaimClick": {"event": "prize_road_click",
                                "properties": {"InteractionType": "claim", "Placement": "prize_road",
                                               "Points": 0, "PrizeRoadId": "default"}},
        "StartPagePopupImpression": {"event": "promo_startpagepopup_impression",
                                     "properties": {"GenerationType": "static", "OfferId": "start_page",
                                                    "FamilyId": "start_page_popup"}},
        "NotificationsOptIn": {"event": "client_init_extended",
                               "properties": {"NotificationsEnabled": True}},
    }


# ---------------------------------------------------------------------------
# The tutorial (the resource TutorialSequences): its sequences, first the one that wins when several may
# start, each with its id's name, its start conditions and its steps; every
# step and condition names its class under "class" beside its fields. The
# sequences of the match side and of the menus are each authored in their
# own block below; TUTORIAL_SEQUENCES puts them in priority order.

# ---- the in-match and menu tutorials ----
# Every tag a step names is carried by a node of the window it acts on: the
# match window's ability button, ability bar and stamina bar of the local
# player, the match background's score board, the set-break window's timer
# and use buttons, the match result window's pack panel and home button, the
# main menu's first pack slot and characters button, the pack popup's start
# and open buttons, and the characters window's tab, card and info-card
# buttons (the card the character steps point at is marked at run time by
# their first step).
MENU_TAGS = {
    "ability_button": "AbilityButton",
    "ability_bar": "AbilityBar",
    "stamina_bar": "StaminaBar",
    "scoreboard": "Scoreboard",
    "set_break_timer": "SetBreakTimer",
    "snack_use": "SnackUseButton",
    "drink_use": "DrinkUseButton",
    "result_packs": "ResultPackPanel",
    "result_home": "ResultHomeButton",
    "first_slot": "FirstPackSlot",
    "characters_button": "CharactersButton",
    "start_unlock": "PackStartUnlockButton",
    "open_pack": "PackOpenButton",
    "characters_tab": "CharactersTabButton",
    "character_card": "CharacterCard",
    "upgrade_button": "CharacterUpgradeButton",
    "select_button": "CharacterSelectButton",
    "card_close": "CharacterCardClose",
    "item_info": "CharacterItemInfo",
    "ability_info": "CharacterAbilityInfo",
}
HAND = {"PositionOffset": [40, -40], "HandEulerAngles": [0, 0, 30]}
PRESS_AUTO_SKIP_SECONDS = 6


def cond(name, **fields):
    return dict({"class": name}, **fields)


def finished(tutorial_id):
    return cond("HasFinishedFTUECondition", tutorialId=tutorial_id)


def not_finished(tutorial_id):
    return cond("HasNotFinishedFTUECondition", tutorialId=tutorial_id)


def window_open(window):
    return cond("IsWindowOpenCondition", Window=window)


def bubble(text, tag=None, press=False, auto_skip=0, tap=False, arrow="Down", size=(260, 260), **extra):
    """A step description: a speech bubble (and a highlight when it points at
    a tagged node); `press`: the player is asked to press the node's button
    (with a pointing hand); `auto_skip`: the bubble closes by itself after
    that many seconds, which also ends a wait for the press.

    A step asking for a press always closes by itself: its wait for the
    press begins only once its bubble is up, so a press that comes sooner
    (while the highlight appears) would leave it waiting for a second one,
    with the match paused in a match. What the press leads to is the step's
    wait condition where the sequence goes on from it."""
    if press and not auto_skip:
        auto_skip = PRESS_AUTO_SKIP_SECONDS
    info = {}
    if text:
        info["SpeechBubbleText"] = text
        info["ArrowDirection"] = arrow
        info["SpeechBubblePositionOffset"] = [0, 160]
    if tag:
        info["ActionButtonTag"] = MENU_TAGS[tag]
        info["UseHighlight"] = True
        # The hole appears at once: a press while it would still be shrinking
        # removes it before it reports that it is shown, which the step
        # waits for.
        info["HighlightSize"] = list(size)
    if press:
        info["UseHighlightHand"] = True
        info["HighlightHandInfo"] = HAND
    if tap:
        info["SpeechBubbleTapToSkip"] = True
        info["CloseText"] = "tap_to_continue"
    if auto_skip:
        info["SpeechBubbleAutoSkipDelay"] = auto_skip
    info.update(extra)
    return info


def menu_step(info=None, step_class="MenuOverlayFTUEStep", condition=None):
    step = {"class": step_class}
    if info is not None:
        step["info"] = info
    if condition is not None:
        step["Condition"] = condition
    return step


def gameplay_step(info, step_class="GameplayFTUEStep"):
    return {"class": step_class, "info": info}


# The step that ends every in-match tutorial: the match runs on (the steps
# before it leave it paused) with the shuttle shown again.
RESUME_MATCH = gameplay_step({"StopMatch": False, "ForceShowBall": True, "DefaultHaltRoutineTimer": 0})

# Every in-match tutorial starts in a running match once the player has
# been through the tutorial match (controls and serve).
IN_MATCH = [cond("IsMatchManagerInstanceActiveCondition"), finished("Control"), cond("IsANewUserForFTUESCondition")]
# A menu tutorial waits until the level-up animation of the main menu has played.
AT_MAIN_MENU = [window_open("MainMenu"), cond("HasNoPendingLevelUpAnimationCondition")]


def menu_tutorials():
    """The set-break, consumable, rules, skill and stamina tutorials of a
    match, then the card-pack tutorials and the character tutorials."""
    return [
        # The set break: its window's entry starts it.
        {"tutorialId": "SetBreak",
         "TutorialConditions": [window_open("SetBreak"), finished("Control")],
         "Steps": [menu_step(bubble("set_break_ftue_take_a_break", tap=True, auto_skip=4)),
                   menu_step(bubble("set_break_ftue_time_left", tag="set_break_timer", tap=True, auto_skip=4,
                                    size=(220, 120)))]},
        # The consumables, right after the set break's tutorial (it chains)
        # or at a later set break, for a player who never used one.
        {"tutorialId": "Consumables",
         "TutorialConditions": [window_open("SetBreak"), finished("SetBreak"),
                                cond("HasNotUsedAConsumableBeforeCondition")],
         "Steps": [menu_step(bubble("use_snack_ftue", tag="snack_use", press=True, auto_skip=5, size=(220, 110))),
                   menu_step(bubble("use_drink_ftue", tag="drink_use", press=True, auto_skip=5, size=(220, 110)))]},
        # The rules, the stamina bar and the skill bar, at the first change of
        # either bar in the player's first match after the tutorial match.
        {"tutorialId": "Rules",
         "TutorialConditions": IN_MATCH + [cond("MatchComparisonCondition", numberOfMatches=0, mode="EqualTo")],
         "Steps": [gameplay_step(bubble("rules_ftue_text", tag="scoreboard", tap=True, auto_skip=5, size=(420, 140))),
                   gameplay_step(bubble("stamina_bar_ftue_text", tag="stamina_bar", tap=True, auto_skip=5,
                                        size=(360, 80))),
                   gameplay_step(bubble("skill_bar_ftue_text", tag="ability_bar", tap=True, auto_skip=5,
                                        size=(360, 80))),
                   RESUME_MATCH]},
        # The skill, once the local player's ability bar is full and no
        # charge has been used.
        {"tutorialId": "SkillActivation",
         "TutorialConditions": IN_MATCH + [cond("IsAbilityBarFullCondition"), cond("HasNotUsedAnAbilityCondition")],
         "Steps": [gameplay_step(bubble("skill_ftue_your_skill_ready", tag="ability_button", press=True,
                                        StopMatch=False, size=(200, 200))),
                   RESUME_MATCH]},
        # From the second match on, for a player who has not learnt the skill
        # yet: the bar is brought close to full and shown; the skill tutorial
        # above starts when it fills.
        {"tutorialId": "SkillActivationWithFill",
         "TutorialConditions": IN_MATCH + [not_finished("SkillActivation"), cond("HasNotUsedAnAbilityCondition"),
                                           cond("MatchComparisonCondition", numberOfMatches=1,
                                                mode="MoreOrEqualThan")],
         "Steps": [gameplay_step(bubble("skill_bar_ftue_text", tag="ability_bar", tap=True, auto_skip=4,
                                        size=(360, 80)), step_class="FillSkillFTUEStep"),
                   RESUME_MATCH]},
        # Low stamina: at the first drop of the local player's bar to 30 %.
        {"tutorialId": "Stamina",
         "TutorialConditions": IN_MATCH + [cond("IsStaminaBelowOrEqualThresholdCondition", StaminaThreshold=0.3)],
         "Steps": [gameplay_step(bubble("your_stamina_is_low_ftue_text", tag="stamina_bar", tap=True, auto_skip=5,
                                        size=(360, 80))),
                   RESUME_MATCH]},
        # The first pack won, on the match result window: it stays until the
        # player goes home, where the next card-pack tutorial follows.
        {"tutorialId": "Gacha01FirstPackWon",
         "TutorialConditions": [window_open("MatchResult"), cond("HasALockedGachaPackInFirstSlotCondition")],
         "Steps": [menu_step(step_class="BlockAutoGoToMainMenuFTUEStep"),
                   menu_step(bubble("gacha_ftue_first", tag="result_packs", tap=True, auto_skip=5, size=(520, 260))),
                   menu_step(bubble(None, tag="result_home", press=True, size=(160, 160)),
                             condition=window_open("MainMenu"))]},
        # At the main menu: the locked pack of the first slot opens its popup.
        {"tutorialId": "Gacha02StartUnlockPack",
         "TutorialConditions": AT_MAIN_MENU + [finished("Gacha01FirstPackWon"),
                                               cond("HasALockedGachaPackInFirstSlotCondition")],
         "Steps": [menu_step(bubble(None, tag="first_slot", press=True, size=(240, 300)),
                             condition=window_open("GachaVictoryPackPopup"))]},
        # In the popup of that locked pack: start the unlock.
        {"tutorialId": "Gacha03PressUnlockPack",
         "TutorialConditions": [window_open("GachaVictoryPackPopup"), finished("Gacha02StartUnlockPack"),
                                cond("HasALockedGachaPackInFirstSlotCondition")],
         "Steps": [menu_step(bubble("gacha_ftue_second", tag="start_unlock", press=True, size=(320, 120)),
                             condition=cond("HasUnlockingPackInGachaVictoryWindowCondition"))]},
        # The unlocking pack: open it at once, for gems.
        {"tutorialId": "Gacha04PressOpenNowPack",
         "TutorialConditions": [cond("HasUnlockingPackInGachaVictoryWindowCondition"),
                                finished("Gacha03PressUnlockPack")],
         "Steps": [menu_step(bubble("ftue_gacha_open_now", tag="open_pack", press=True, size=(320, 120)),
                             condition=window_open("GachaOpenPack"))]},
        # A pack ready to open in its popup.
        {"tutorialId": "Gacha05PressOpenPack",
         "TutorialConditions": [cond("HasReadyToOpenPackInSlotFromGachaVictoryWindowCondition"),
                                finished("Gacha03PressUnlockPack")],
         "Steps": [menu_step(bubble(None, tag="open_pack", press=True, size=(320, 120)),
                             condition=window_open("GachaOpenPack"))]},
        # The first pack opening reaches the funnel.
        {"tutorialId": "Gacha06ReportOpenPack",
         "TutorialConditions": [window_open("GachaOpenPack"), finished("Gacha01FirstPackWon")],
         "Steps": [menu_step({"AnalyticsTag": "12_first_pack_opened", "DefaultHaltRoutineTimer": 0})]},
        # A character can be upgraded and none ever was: from the main menu to
        # the characters tab, the card, its upgrade and back.
        {"tutorialId": "CharacterUpgrade",
         "TutorialConditions": AT_MAIN_MENU + [finished("Gacha06ReportOpenPack"),
                                               cond("HasEnoughFundsToUpgradeAnyCharacter"),
                                               cond("HasNotDoneAnyCharacterUpgradeCondition")],
         "Steps": [menu_step(bubble("ftue_upgrade_character_open_tab", tag="characters_button", press=True,
                                    size=(200, 200)), condition=window_open("Characters")),
                   menu_step(bubble(None, tag="characters_tab", press=True, size=(200, 120))),
                   menu_step({"ActionButtonTag": MENU_TAGS["character_card"]},
                             step_class="CharacterUpgradeFTUEInitializeStep"),
                   menu_step(bubble("ftue_upgrade_character_upgrade_character", tag="character_card", press=True,
                                    size=(240, 320))),
                   menu_step(bubble("ftue_character_upgrade_lets_upgrade", tag="upgrade_button", press=True,
                                    size=(280, 120))),
                   menu_step(step_class="CharacterUpgradeFTUEWaitForUpgradeAnimation"),
                   menu_step(bubble("ftue_upgrade_character_powerful", tap=True, auto_skip=4)),
                   menu_step(bubble("ftue_upgrade_character_previous_screen", tag="card_close", press=True,
                                    size=(140, 140))),
                   menu_step(step_class="CharacterUpgradeFTUEFinalizeStep")]},
        # A second character can be equipped: from the main menu to its card,
        # what it brings, and its selection.
        {"tutorialId": "CharacterEquip",
         "TutorialConditions": AT_MAIN_MENU + [finished("CharacterUpgrade"),
                                               cond("HasEnoughFundsToEquipAnyCharacter")],
         "Steps": [menu_step(bubble("ftue_equip_character_new_character", tag="characters_button", press=True,
                                    size=(200, 200)), condition=window_open("Characters")),
                   menu_step(bubble(None, tag="characters_tab", press=True, size=(200, 120))),
                   menu_step({"ActionButtonTag": MENU_TAGS["character_card"]},
                             step_class="CharacterEquipFTUEInitializeStep"),
                   menu_step(bubble("ftue_equip_character_preview_character", tag="character_card", press=True,
                                    size=(240, 320))),
                   menu_step(bubble("ftue_equip_character_overall_rating", tag="item_info", tap=True, auto_skip=4,
                                    size=(420, 200))),
                   menu_step(bubble("ftue_equip_character_new_skill", tag="ability_info", tap=True, auto_skip=4,
                                    size=(420, 200))),
                   menu_step(bubble(None, tag="select_button", press=True, size=(280, 120))),
                   menu_step(bubble("ftue_equip_character_view_all", tap=True, auto_skip=4)),
                   menu_step(step_class="CharacterUpgradeFTUEFinalizeStep")]},
    ]


MENU_TUTORIALS = menu_tutorials()
# The texts of these tutorials, one per bundled language.
MENU_TUTORIAL_TEXTS = {
    "tap_to_continue": ["Tap to continue", "Touchez pour continuer", "Tippen zum Fortfahren", "Toca para continuar",
                        "Tocca per continuare", "Toque para continuar", "タップして続ける"],
    "set_break_ftue_take_a_break": [
        "Set break! Catch your breath before the next set.",
        "Pause entre les sets ! Reprenez votre souffle avant le prochain.",
        "Satzpause! Hol Luft vor dem nächsten Satz.",
        "¡Descanso entre sets! Recupera el aliento antes del siguiente.",
        "Pausa tra i set! Riprendi fiato prima del prossimo.",
        "Intervalo! Recupere o fôlego antes do próximo set.",
        "セット間の休憩！次のセットの前にひと息つこう。"],
    "set_break_ftue_time_left": [
        "This is the time left before the next set starts.",
        "Voici le temps restant avant le début du prochain set.",
        "So viel Zeit bleibt bis zum nächsten Satz.",
        "Este es el tiempo que queda antes del siguiente set.",
        "Questo è il tempo che manca all'inizio del prossimo set.",
        "Este é o tempo que falta para o próximo set começar.",
        "次のセットが始まるまでの残り時間です。"],
    "use_snack_ftue": [
        "Eat a snack to refill your stamina!",
        "Prenez un en-cas pour recharger votre endurance !",
        "Iss einen Snack, um deine Ausdauer aufzufüllen!",
        "¡Come un tentempié para recuperar resistencia!",
        "Mangia uno snack per ricaricare la resistenza!",
        "Coma um lanche para recuperar sua resistência!",
        "スナックを食べてスタミナを回復しよう！"],
    "use_drink_ftue": [
        "Have a drink to recharge your skill!",
        "Prenez une boisson pour recharger votre technique !",
        "Trink etwas, um deine Technik aufzuladen!",
        "¡Toma una bebida para recargar tu habilidad!",
        "Bevi qualcosa per ricaricare la tua abilità!",
        "Tome uma bebida para recarregar sua habilidade!",
        "ドリンクを飲んでスキルをチャージしよう！"],
    "rules_ftue_text": [
        "Win points to win the set. Win the sets to win the match!",
        "Marquez des points pour gagner le set. Gagnez les sets pour gagner le match !",
        "Punkte gewinnen den Satz, Sätze gewinnen das Match!",
        "Gana puntos para ganar el set. ¡Gana los sets para ganar el partido!",
        "Fai punti per vincere il set. Vinci i set per vincere la partita!",
        "Marque pontos para vencer o set. Vença os sets para vencer a partida!",
        "ポイントを取ってセットを、セットを取って試合に勝とう！"],
    "stamina_bar_ftue_text": [
        "This is your stamina. Every shot uses some of it.",
        "Voici votre endurance. Chaque coup en consomme un peu.",
        "Das ist deine Ausdauer. Jeder Schlag verbraucht etwas davon.",
        "Esta es tu resistencia. Cada golpe gasta un poco.",
        "Questa è la tua resistenza. Ogni colpo ne consuma un po'.",
        "Esta é sua resistência. Cada golpe gasta um pouco dela.",
        "これがスタミナ。ショットを打つたびに減っていきます。"],
    "skill_bar_ftue_text": [
        "This is your skill bar. It fills up as you play.",
        "Voici votre barre de technique. Elle se remplit pendant le jeu.",
        "Das ist deine Technikleiste. Sie füllt sich beim Spielen.",
        "Esta es tu barra de habilidad. Se llena mientras juegas.",
        "Questa è la barra dell'abilità. Si riempie mentre giochi.",
        "Esta é sua barra de habilidade. Ela enche enquanto você joga.",
        "これがスキルゲージ。プレイ中にたまっていきます。"],
    "skill_ftue_your_skill_ready": [
        "Your skill is ready. Tap to use it!",
        "Votre technique est prête. Touchez pour l'utiliser !",
        "Deine Technik ist bereit. Tippe, um sie einzusetzen!",
        "Tu habilidad está lista. ¡Toca para usarla!",
        "La tua abilità è pronta. Tocca per usarla!",
        "Sua habilidade está pronta. Toque para usá-la!",
        "スキルの準備完了。タップして使おう！"],
    "your_stamina_is_low_ftue_text": [
        "Your stamina is low: your shots get weaker!",
        "Votre endurance est faible : vos coups faiblissent !",
        "Deine Ausdauer ist niedrig: Deine Schläge werden schwächer!",
        "Tu resistencia está baja: ¡tus golpes pierden fuerza!",
        "La tua resistenza è bassa: i tuoi colpi si indeboliscono!",
        "Sua resistência está baixa: seus golpes ficam mais fracos!",
        "スタミナが少ない：ショットが弱くなります！"],
    "gacha_ftue_first": [
        "You won a card pack! It waits for you in your pack slots.",
        "Vous avez gagné un pack de cartes ! Il vous attend dans vos emplacements.",
        "Du hast ein Kartenpaket gewonnen! Es wartet in deinen Paketplätzen.",
        "¡Has ganado un sobre de cartas! Te espera en tus ranuras.",
        "Hai vinto un pacchetto di carte! Ti aspetta negli slot dei pacchetti.",
        "Você ganhou um pacote de cartas! Ele espera por você nos seus espaços.",
        "カードパックを獲得！パックスロットで待っています。"],
    "gacha_ftue_second": [
        "Start unlocking your pack: it opens when the timer runs out.",
        "Lancez le déverrouillage : le pack s'ouvre à la fin du minuteur.",
        "Starte das Entsperren: Das Paket öffnet sich, wenn der Timer abläuft.",
        "Empieza a desbloquear tu sobre: se abre cuando acaba el temporizador.",
        "Inizia a sbloccare il pacchetto: si apre allo scadere del timer.",
        "Comece a desbloquear o pacote: ele abre quando o tempo acabar.",
        "パックの解錠を始めよう。タイマーが終わると開きます。"],
    "ftue_gacha_open_now": [
        "No need to wait this time: open it now!",
        "Pas besoin d'attendre cette fois : ouvrez-le maintenant !",
        "Diesmal musst du nicht warten: Öffne es jetzt!",
        "Esta vez no hace falta esperar: ¡ábrelo ya!",
        "Questa volta non serve aspettare: aprilo ora!",
        "Desta vez não precisa esperar: abra agora!",
        "今回は待たなくてOK。今すぐ開けよう！"],
    "ftue_upgrade_character_open_tab": [
        "You can make your character stronger. Open your characters!",
        "Vous pouvez renforcer votre personnage. Ouvrez vos personnages !",
        "Du kannst deinen Charakter stärker machen. Öffne deine Charaktere!",
        "Puedes hacer más fuerte a tu personaje. ¡Abre tus personajes!",
        "Puoi rendere più forte il tuo personaggio. Apri i tuoi personaggi!",
        "Você pode deixar seu personagem mais forte. Abra seus personagens!",
        "キャラクターを強化できます。キャラクター画面を開こう！"],
    "ftue_upgrade_character_upgrade_character": [
        "Tap your character to see its card.",
        "Touchez votre personnage pour voir sa carte.",
        "Tippe auf deinen Charakter, um seine Karte zu sehen.",
        "Toca a tu personaje para ver su carta.",
        "Tocca il tuo personaggio per vedere la sua carta.",
        "Toque no seu personagem para ver a carta dele.",
        "キャラクターをタップしてカードを見よう。"],
    "ftue_character_upgrade_lets_upgrade": [
        "You have enough cards and coins. Let's upgrade!",
        "Vous avez assez de cartes et de pièces. Améliorons-le !",
        "Du hast genug Karten und Münzen. Zeit für ein Upgrade!",
        "Tienes suficientes cartas y monedas. ¡A mejorar!",
        "Hai abbastanza carte e monete. Potenziamolo!",
        "Você tem cartas e moedas suficientes. Vamos melhorar!",
        "カードとコインが足りています。強化しよう！"],
    "ftue_upgrade_character_powerful": [
        "Great! Your character is now more powerful.",
        "Bravo ! Votre personnage est maintenant plus puissant.",
        "Super! Dein Charakter ist jetzt stärker.",
        "¡Genial! Tu personaje ahora es más poderoso.",
        "Ottimo! Il tuo personaggio ora è più potente.",
        "Ótimo! Seu personagem agora está mais poderoso.",
        "やったね！キャラクターが強くなりました。"],
    "ftue_upgrade_character_previous_screen": [
        "Go back to the previous screen.",
        "Revenez à l'écran précédent.",
        "Geh zurück zum vorherigen Bildschirm.",
        "Vuelve a la pantalla anterior.",
        "Torna alla schermata precedente.",
        "Volte para a tela anterior.",
        "前の画面に戻ろう。"],
    "ftue_equip_character_new_character": [
        "A new character has joined your team. Let's meet them!",
        "Un nouveau personnage a rejoint votre équipe. Allons le voir !",
        "Ein neuer Charakter ist in deinem Team. Sieh ihn dir an!",
        "Un nuevo personaje se ha unido a tu equipo. ¡Vamos a conocerlo!",
        "Un nuovo personaggio è entrato nella tua squadra. Andiamo a conoscerlo!",
        "Um novo personagem entrou para sua equipe. Vamos conhecê-lo!",
        "新しいキャラクターがチームに加わりました。会いに行こう！"],
    "ftue_equip_character_preview_character": [
        "Tap the new character to preview it.",
        "Touchez le nouveau personnage pour l'aperçu.",
        "Tippe auf den neuen Charakter für eine Vorschau.",
        "Toca al nuevo personaje para verlo.",
        "Tocca il nuovo personaggio per vederne l'anteprima.",
        "Toque no novo personagem para vê-lo.",
        "新しいキャラクターをタップしてプレビューしよう。"],
    "ftue_equip_character_overall_rating": [
        "This is its overall rating: the higher, the better.",
        "Voici sa note globale : plus elle est haute, mieux c'est.",
        "Das ist seine Gesamtwertung: je höher, desto besser.",
        "Esta es su valoración global: cuanto más alta, mejor.",
        "Questa è la sua valutazione complessiva: più è alta, meglio è.",
        "Esta é a avaliação geral: quanto maior, melhor.",
        "これが総合評価。高いほど強いです。"],
    "ftue_equip_character_new_skill": [
        "Every character brings its own skill.",
        "Chaque personnage apporte sa propre technique.",
        "Jeder Charakter bringt seine eigene Technik mit.",
        "Cada personaje trae su propia habilidad.",
        "Ogni personaggio porta la sua abilità.",
        "Cada personagem traz sua própria habilidade.",
        "キャラクターごとに固有のスキルがあります。"],
    "ftue_equip_character_view_all": [
        "All your characters are here. Pick your favourite for the next match!",
        "Tous vos personnages sont ici. Choisissez votre préféré pour le prochain match !",
        "Hier sind alle deine Charaktere. Wähle deinen Liebling für das nächste Match!",
        "Aquí están todos tus personajes. ¡Elige tu favorito para el próximo partido!",
        "Qui ci sono tutti i tuoi personaggi. Scegli il preferito per la prossima partita!",
        "Todos os seus personagens estão aqui. Escolha o favorito para a próxima partida!",
        "キャラクターはすべてここに。次の試合のお気に入りを選ぼう！"],
}


def tutorial_text_keys(sequences):
    """Every localization key the steps of `sequences` name."""
    keys = set()
    for sequence in sequences:
        for step in sequence["Steps"]:
            info = step.get("info", {})
            keys |= {info[field] for field in ("SpeechBubbleText", "CloseText") if info.get(field)}
    return keys


def check_menu_tutorials():
    ids = [sequence["tutorialId"] for sequence in MENU_TUTORIALS]
    assert len(ids) == len(set(ids)), ids
    missing = tutorial_text_keys(MENU_TUTORIALS) - set(MENU_TUTORIAL_TEXTS)
    assert not missing, sorted(missing)
    for sequence in MENU_TUTORIALS:
        for step in sequence["Steps"]:
            tag = step.get("info", {}).get("ActionButtonTag")
            assert tag is None or tag in MENU_TAGS.values(), tag


# step and condition names its class under "class" beside its fields.

# ---- the in-match tutorials: the controls lessons in the tutorial match, the serve lesson in the
# first normal matches ----

# The scene the tutorial match is played in (registered by the match layer under this name).
TUTORIAL_MATCH_SCENE = "TutorialMatch"
# The tags the tutorial match window's controls carry (so do the match window's), by control.
MATCH_CONTROL_TAGS = {"move_right": "MoveRightButton", "move_left": "MoveLeftButton", "clear": "ClearShotButton",
                      "drop": "DropShotButton", "jump": "JumpShotButton", "ability": "AbilityButton"}
# Court positions of the lessons: the player on the near half, the shuttle falling in front of them.
LESSON_PLAYER = [-3.0, 0.0]
LESSON_SHUTTLE = [-2.4, 3.6]


def lesson(text, control, tag=None, shuttle=True, **extra):
    """A gameplay step pointing at one control of the window: the match stands still, the player (and
    the shuttle) are put in place, a highlight and a bubble show the control, the step waits for its
    press and a check mark follows."""
    info = {"ResetPlayer": True, "PlayerPosition": LESSON_PLAYER, "DeemphasizeAllButtons": True,
            "UseHighlight": True, "HighlightSize": [260.0, 260.0], "TransitionDuration": 0.3,
            "UseHighlightHand": True, "HighlightHandInfo": {"PositionOffset": [70.0, -70.0],
                                                            "HandEulerAngles": [0.0, 0.0, 30.0]},
            "SpeechBubbleText": text, "SpeechBubblePositionOffset": [0.0, 280.0], "MaxBubbleWidth": 720.0,
            "ArrowDirection": "Down", "ActionButtonTag": MATCH_CONTROL_TAGS[control],
            "ClearInputBuffer": True, "ShowCheckMarkWhenCompleted": True}
    if shuttle:
        info.update({"ResetBall": True, "BallPosition": LESSON_SHUTTLE})
    if tag:
        info["AnalyticsTag"] = tag
    info.update(extra)
    return {"class": "GameplayFTUEStep", "info": info}


# The funnel steps the tutorials report, in the funnel's order around those the match listener reports
# ("05_first_match_start" at the first normal match, "10_first_match_ends", "11_second_match_starts").
CONTROLS_FUNNEL = ["01_controls_ftue_started", "02_controls_ftue_shots_done", "03_controls_ftue_super_smash_done",
                   "04_controls_ftue_completed"]
SERVE_FUNNEL = ["06_serve_ftue_started", "07_serve_ftue_served"]

MATCH_TUTORIALS = [
    # The controls, for a new player: from the end of the start-up (after the ads set-up) into the
    # tutorial match, one lesson per control, then the first normal match. It chains to nothing: the
    # serve lesson waits for that match.
    {"tutorialId": "Control", "triggerCompletionEvent": False,
     "TutorialConditions": [{"class": "MatchComparisonCondition", "numberOfMatches": 0, "mode": "EqualTo"}],
     "Steps": [
         {"class": "ControlsFTUEInitializeStep",
          "info": {"PlayerPosition": LESSON_PLAYER, "BallPosition": LESSON_SHUTTLE}},
         lesson("controls_ftue_welcome", "move_right", CONTROLS_FUNNEL[0], shuttle=False),
         lesson("controls_ftue_run_left", "move_left", shuttle=False),
         lesson("controls_ftue_try_clear_shot", "clear"),
         lesson("controls_ftue_try_drop_shot", "drop"),
         lesson("controls_ftue_try_jump_shot", "jump", CONTROLS_FUNNEL[1]),
         lesson("controls_ftue_skill_ready", "ability", shuttle=False),
         lesson("controls_ftue_do_super_smash", "jump", CONTROLS_FUNNEL[2]),
         {"class": "GameplayFTUEStep",
          "info": {"SpeechBubbleText": "controls_ftue_well_done", "MaxBubbleWidth": 720.0,
                   "DefaultHaltRoutineTimer": 2.0, "AnalyticsTag": CONTROLS_FUNNEL[3]}},
         {"class": "ControlsFTUEFinishStep"},
     ]},
    # The serve, in one of the first normal matches (those the player serves first): it starts while
    # the match repositions before play (the match state's start attempt), waits for the serve and
    # has the player serve with the clear shot.
    {"tutorialId": "Serve",
     "TutorialConditions": [{"class": "HasFinishedFTUECondition", "tutorialId": "Control"},
                            {"class": "IsRepositioningCondition"},
                            {"class": "MatchComparisonCondition", "numberOfMatches": 3, "mode": "LessThan"}],
     "Steps": [
         {"class": "ServeFTUEInitializeStep", "info": {"ForceShowBall": True, "AnalyticsTag": SERVE_FUNNEL[0]}},
         {"class": "GameplayFTUEStep",
          "info": {"StopMatch": False, "ForceShowBall": True, "UseHighlight": True, "HighlightSize": [260.0, 260.0],
                   "TransitionDuration": 0.3, "SpeechBubbleText": "tap_clear_to_serve",
                   "SpeechBubblePositionOffset": [0.0, 280.0], "MaxBubbleWidth": 720.0, "ArrowDirection": "Down",
                   "ActionButtonTag": MATCH_CONTROL_TAGS["clear"], "ClearInputBuffer": True,
                   "AnalyticsTag": SERVE_FUNNEL[1]}},
     ]},
]

# The texts the in-match tutorials' bubbles show, by key, one per bundled language.
MATCH_TUTORIAL_TEXTS = {
    "controls_ftue_welcome": [
        "Welcome to the court! Hold the arrows to run left and right.",
        "Bienvenue sur le court ! Maintiens les flèches pour courir à gauche et à droite.",
        "Willkommen auf dem Platz! Halte die Pfeile gedrückt, um nach links und rechts zu laufen.",
        "¡Bienvenido a la pista! Mantén pulsadas las flechas para correr a izquierda y derecha.",
        "Benvenuto in campo! Tieni premute le frecce per correre a sinistra e a destra.",
        "Bem-vindo à quadra! Segure as setas para correr para a esquerda e para a direita.",
        "コートへようこそ！矢印を押し続けると左右に走れます。"],
    "controls_ftue_run_left": [
        "Now hold the left arrow to run back.",
        "Maintenant, maintiens la flèche gauche pour revenir en arrière.",
        "Halte jetzt den linken Pfeil gedrückt, um zurückzulaufen.",
        "Ahora mantén pulsada la flecha izquierda para volver atrás.",
        "Ora tieni premuta la freccia sinistra per tornare indietro.",
        "Agora segure a seta da esquerda para voltar.",
        "今度は左の矢印を押し続けて戻ろう。"],
    "controls_ftue_try_clear_shot": [
        "Tap Clear to send the shuttle high and deep.",
        "Touche Dégagement pour envoyer le volant haut et loin.",
        "Tippe auf Clear, um den Federball hoch und weit zu schlagen.",
        "Toca Despeje para mandar el volante alto y profundo.",
        "Tocca Lungo per mandare il volano alto e in fondo.",
        "Toque em Clear para mandar a peteca alta e longe.",
        "クリアをタップしてシャトルを高く遠くへ打とう。"],
    "controls_ftue_try_drop_shot": [
        "Tap Drop to let the shuttle fall just over the net.",
        "Touche Amorti pour faire tomber le volant juste derrière le filet.",
        "Tippe auf Drop, damit der Federball knapp hinter dem Netz fällt.",
        "Toca Dejada para que el volante caiga justo detrás de la red.",
        "Tocca Smorzata per far cadere il volano appena oltre la rete.",
        "Toque em Deixada para a peteca cair logo depois da rede.",
        "ドロップをタップしてシャトルをネットのすぐ向こうに落とそう。"],
    "controls_ftue_try_jump_shot": [
        "Tap Jump to leap and smash the shuttle down.",
        "Touche Saut pour bondir et smasher le volant.",
        "Tippe auf Sprung, um hochzuspringen und den Federball zu schmettern.",
        "Toca Salto para saltar y rematar el volante.",
        "Tocca Salto per saltare e schiacciare il volano.",
        "Toque em Pulo para saltar e cortar a peteca.",
        "ジャンプをタップして跳び上がり、シャトルをスマッシュしよう。"],
    "controls_ftue_skill_ready": [
        "Your skill is ready! Tap it to power up.",
        "Ta compétence est prête ! Touche-la pour te renforcer.",
        "Deine Fähigkeit ist bereit! Tippe darauf, um dich zu stärken.",
        "¡Tu habilidad está lista! Tócala para potenciarte.",
        "La tua abilità è pronta! Toccala per potenziarti.",
        "Sua habilidade está pronta! Toque nela para se fortalecer.",
        "スキルの準備ができた！タップしてパワーアップしよう。"],
    "controls_ftue_do_super_smash": [
        "Now jump while your skill is on for a super smash!",
        "Maintenant, saute pendant que ta compétence est active pour un super smash !",
        "Jetzt spring, solange deine Fähigkeit aktiv ist, für einen Super-Schmetterball!",
        "¡Ahora salta con tu habilidad activa para un súper remate!",
        "Ora salta mentre la tua abilità è attiva per una super schiacciata!",
        "Agora pule com sua habilidade ativa para um supercorte!",
        "スキル発動中にジャンプしてスーパースマッシュ！"],
    "controls_ftue_well_done": [
        "Well done! You are ready for your first match.",
        "Bravo ! Tu es prêt pour ton premier match.",
        "Gut gemacht! Du bist bereit für dein erstes Match.",
        "¡Bien hecho! Ya estás listo para tu primer partido.",
        "Ben fatto! Sei pronto per la tua prima partita.",
        "Muito bem! Você está pronto para sua primeira partida.",
        "よくできました！初めての試合の準備は万端です。"],
    "tap_clear_to_serve": [
        "Tap Clear to serve!",
        "Touche Dégagement pour servir !",
        "Tippe auf Clear, um aufzuschlagen!",
        "¡Toca Despeje para sacar!",
        "Tocca Lungo per servire!",
        "Toque em Clear para sacar!",
        "クリアをタップしてサーブしよう！"],
}


# In priority order: the first one that may start is the one that starts.
TUTORIAL_SEQUENCES = MATCH_TUTORIALS + MENU_TUTORIALS


def tutorials():
    return {"tutorialMatchScene": TUTORIAL_MATCH_SCENE, "tutorials": TUTORIAL_SEQUENCES}


def files():
    tables = {}
    build(tables)
    result = {}
    for name, rows in tables.items():
        result[os.path.join("Configurations", "table_%s.json" % name)] = table_text(rows)
    for name, document in data_assets(tables).items():
        result[os.path.join("DataAssets", name + ".json")] = json.dumps(document, ensure_ascii=False, indent=2) + "\n"
    for name, document in resources().items():
        result[os.path.join("Resources", name + ".json")] = json.dumps(document, ensure_ascii=False, indent=2) + "\n"
    for name, document in environments().items():
        result[os.path.join("Environments", name + ".json")] = json.dumps(document, indent=2) + "\n"
    for code, texts in language_texts(tables).items():
        result[os.path.join("Localization", code + "_text.json")] = \
            json.dumps(texts, ensure_ascii=False, indent=2) + "\n"
    packages, offers, display_types = campaigns()
    check_campaigns(tables, packages, offers, display_types)
    result[os.path.join("Campaigns", "CampaignsInfo.json")] = json.dumps(packages, indent=2) + "\n"
    result[os.path.join("Campaigns", "CorvaLayoutDelegateDisplayTypes.json")] = \
        json.dumps(display_types, indent=2) + "\n"
    for campaign, by_name in offers.items():
        for name, offer in by_name.items():
            result[os.path.join("Campaigns", campaign, name + ".json")] = json.dumps(offer, indent=2) + "\n"
    for name, twin in analytics_twins().items():
        result[os.path.join("Analytics", name + ".json")] = json.dumps(twin, indent=2) + "\n"
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    wanted = files()
    differing = []
    for relative, text in sorted(wanted.items()):
        path = os.path.join(ROOT, relative)
        current = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                current = f.read()
        if current == text:
            continue
        differing.append(relative)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check and differing:
        print("content/ differs from scripts/make_content.py: " + ", ".join(differing), file=sys.stderr)
        return 1
    print("%d files, %d %s" % (len(wanted), len(differing), "differ" if args.check else "written"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
