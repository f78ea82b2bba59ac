"""Colour themes of the stages: sky, distant hills, terrain and grass."""

THEMES = {
    "meadow": {
        "skyTop": "#6ec6f2", "skyBottom": "#d6f1fb", "sun": "#fff3b0",
        "far": "#b5d8e8", "mid": "#9fd39b", "near": "#7cc47a",
        "soil": "#b77b4c", "soilDeep": "#8a5634", "rock": "#7d4f31", "ink": "#4a2f1f",
        "grass": "#6fcf4f", "grassInk": "#3f9a34", "flower": "#ff8fb1", "flower2": "#fff27a",
        "tree": "#5db35a", "trunk": "#8a5a36", "cloud": "#ffffff",
    },
    "autumn": {
        "skyTop": "#f7a86b", "skyBottom": "#fde6c4", "sun": "#fff0c4",
        "far": "#e9c3a4", "mid": "#d9a36c", "near": "#c9864a",
        "soil": "#a9683f", "soilDeep": "#7c4627", "rock": "#6d3f24", "ink": "#432615",
        "grass": "#e8a03a", "grassInk": "#b0681c", "flower": "#e0533a", "flower2": "#ffd65a",
        "tree": "#e0702e", "trunk": "#6d4326", "cloud": "#fff6ea",
    },
    "beach": {
        "skyTop": "#4fb3f0", "skyBottom": "#c8ecfb", "sun": "#fff6c4",
        "far": "#8fd0e6", "mid": "#5fc0d8", "near": "#3aa9c9",
        "soil": "#f0cf8e", "soilDeep": "#d4a867", "rock": "#b9875a", "ink": "#7a5630",
        "grass": "#fbe3a8", "grassInk": "#d9b26b", "flower": "#ff7a7a", "flower2": "#ffffff",
        "tree": "#3fb36b", "trunk": "#a8743f", "cloud": "#ffffff", "water": "#2f9fd6",
    },
    "snow": {
        "skyTop": "#74a3dc", "skyBottom": "#e3eefa", "sun": "#fffdf2",
        "far": "#b3c8e4", "mid": "#eef4fb", "near": "#d2e0f0",
        "soil": "#7f97b5", "soilDeep": "#596e8b", "rock": "#56677f", "ink": "#2f3b4d",
        "grass": "#ffffff", "grassInk": "#b9cce3", "flower": "#e84a5f", "flower2": "#ffffff",
        "tree": "#3f7f6a", "trunk": "#5a4636", "cloud": "#ffffff",
    },
    "dusk": {
        "skyTop": "#3b2d6e", "skyBottom": "#f08b8b", "sun": "#ffe1a8",
        "far": "#7d5a9e", "mid": "#5e4a8c", "near": "#473a73",
        "soil": "#6b5a8c", "soilDeep": "#4a3d66", "rock": "#3c3154", "ink": "#221a33",
        "grass": "#8fd6a8", "grassInk": "#4f9a78", "flower": "#ffd36e", "flower2": "#ff9ad5",
        "tree": "#3d6f6a", "trunk": "#3b2f45", "cloud": "#f7c6d6",
    },
    "volcano": {
        "skyTop": "#3a1f2e", "skyBottom": "#e0794a", "sun": "#ffd08a",
        "far": "#6e3b3b", "mid": "#4f2c30", "near": "#3b2226",
        "soil": "#5a4a48", "soilDeep": "#3a2e2e", "rock": "#2e2424", "ink": "#1a1212",
        "grass": "#8a8f6a", "grassInk": "#55583e", "flower": "#ff9a3c", "flower2": "#ffd36e",
        "tree": "#4a5a3a", "trunk": "#2e2420", "cloud": "#b9a3a0",
    },
}
