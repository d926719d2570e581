# Script libraries of the control kit: message texts, server messages of the
# day and the instance icon composition.
set(AREA_QML
    IconComposition.js
    Messages.js
    MinecraftMotd.js
)
