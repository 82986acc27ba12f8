#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fills the English translation file from the glossary below, keeping what lupdate wrote.

After `lupdate` has added new source texts: add them here and run this script. A text missing
from the glossary is reported and stays unfinished (the program then shows the Chinese).
Usage: scripts/fill-translation.py translations/tavrin_en.ts
"""
import sys
import xml.etree.ElementTree as ET

GLOSSARY = {
    "画笔颜色": "Pen colour",
    "其他颜色…": "Other colour…",
    "撤销": "Undo",
    "重做": "Redo",
    "复制画面": "Copy picture",
    "保存写字图片": "Save drawing",
    "白板": "Whiteboard",
    "黑板": "Blackboard",
    "红色": "Red",
    "绿色": "Green",
    "蓝色": "Blue",
    "黄色": "Yellow",
    "橙色": "Orange",
    "粉色": "Pink",
    "笔画加粗": "Wider pen",
    "笔画变细": "Thinner pen",
    "放大镜（滚轮缩放）": "Magnifier (wheel zooms)",
    "实时桌面": "Live desktop",
    "实时桌面 (F)": "Live desktop (F)",
    "点击穿透": "Click-through",
    "点击穿透 (M)": "Click-through (M)",
    "退出写字": "Stop drawing",
    "撤销（最多 %1 步）": "Undo (at most %1 steps)",
    "保存的文件名": "File name to save",
    "显示窗体": "Show window",
    "屏幕截图": "Screenshot",
    "退出": "Quit",
    "无法截取屏幕，画板以白纸打开。\n(%1)":
        "The screen could not be captured; the drawing opens on a blank page.\n(%1)",
    "关闭写字 ": "Stop drawing ",
    "关闭写字": "Stop drawing",
    "开始或结束写字": "Switch drawing mode on or off",
    "写字 ": "Draw ",
    "写字": "Draw",
    "按 F 在定格画面与实时桌面之间切换；":
        "press F to switch between the frozen picture and the live desktop; ",
    "\n拖动工具窗口的标题栏可以移动它，本次运行中它会留在那里":
        "\nDrag the tool window by its title bar to move it; it stays there while Tavrin runs",
    "提示：在画面上单击右键，打开工具和快捷键菜单；":
        "Tip: right-click the picture for the menu of tools and keys; ",
    "按 Esc 或点“关闭写字”退出写字": "press Esc or click “Stop drawing” to stop drawing",
    "正在等待桌面截图…\n如果桌面在询问是否允许截图，请选择“允许”。按 Esc 取消。":
        "Waiting for the desktop's screenshot…\n"
        "If the desktop asks whether to allow the screenshot, choose “Allow”. Press Esc to cancel.",
    "图片无法编码。": "The picture could not be encoded.",
    "无法保存文件 %1：\n%2": "Cannot save the file %1:\n%2",
    "保存截图": "Save screenshot",
    "PNG 图片 (*.png)": "PNG image (*.png)",
    "JPEG 图片 (*.jpg *.jpeg)": "JPEG image (*.jpg *.jpeg)",
    "BMP 图片 (*.bmp)": "BMP image (*.bmp)",
    "无法截取屏幕。\n%1": "The screen could not be captured.\n%1",
    "拖动鼠标选择区域 · Enter 复制 · Ctrl+S 保存 · Esc 取消":
        "Drag to select an area · Enter copies · Ctrl+S saves · Esc cancels",
    "文件名太长：最多 %1 个字节（一个汉字占 3 个字节）。":
        "The file name is too long: at most %1 bytes (a Chinese character takes 3 bytes).",
    "磁盘已满，没有空间写入这个文件。": "The disk is full: there is no room to write this file.",
    "已超出磁盘配额，没有空间写入这个文件。":
        "The disk quota is used up: there is no room to write this file.",
    "文件太大，超过了系统允许的文件大小。":
        "The file is too large: it exceeds the file size the system allows.",
    "没有权限写入这个位置。": "There is no permission to write in this place.",
    "这个位置是只读的。": "This place is read-only.",
    "文件夹不存在。": "The folder does not exist.",
    "路径中有一部分不是文件夹。": "A part of the path is not a folder.",
    "这个名字是一个文件夹。": "This name is a folder.",
    "文件名太长，文件系统不接受。": "The file name is too long for the file system.",
    "文件名太长：最多 %1 个字符。": "The file name is too long: at most %1 characters.",
    "磁盘读写出错。": "The disk could not be read or written.",
    "打开的文件太多。": "Too many files are open.",
    "系统错误 %1：%2": "System error %1: %2",
    "一个特殊文件": "a special file",
    "一个文件夹": "a folder",
    "一个设备": "a device",
    "一个管道（FIFO）": "a pipe (FIFO)",
    "一个套接字": "a socket",
    "这个名字是%1，不是普通文件，不能用图片替换它。":
        "This name is %1, not a plain file: a picture cannot replace it.",
    "bmp 文件": "bmp files",
    "jpg 文件": "jpg files",
    "gif 文件": "gif files",
    "png 文件": "png files",
    "tiff 文件": "tiff files",
    "所有文件(*.*)": "All files",
    "文字框已满：最多 %1 个字符，再多的放不进来。":
        "The text box is full: it holds at most %1 characters.",
    "钢笔": "Pen",
    "直线": "Line",
    "箭头": "Arrow",
    "矩形": "Rectangle",
    "椭圆": "Ellipse",
    "文字": "Text",
    "荧光笔": "Highlighter",
    "橡皮擦": "Eraser",
    "斜笔尖": "Slanted nib",
    "激光笔": "Laser pointer",
    "Tavrin 工具条": "Tavrin tools",
    "画笔粗细": "Pen width",
    "特    效": "Effects",
    "反  象": "Invert",
    "清空重写": "Clear",
    "Tavrin 已在运行": "Tavrin is running",
    "这个桌面没有通知区域，Tavrin 的图标无处显示。再次运行 tavrin（可绑定到一个快捷键）即可打开或关闭写字；写字时按 Esc 或点“关闭写字”退出。":
        "This desktop has no notification area, so Tavrin's icon has nowhere to show. Run "
        "tavrin again (you can bind it to a shortcut) to switch drawing on or off; while "
        "drawing, press Esc or click “Stop drawing” to stop.",
    "打开文件夹": "Open folder",
    "在文件管理器中打开保存的文件所在的文件夹": "Opens the folder of the saved file in the file manager",
    "已保存到 %1": "Saved to %1",
    "画面已复制到剪贴板": "The picture is copied to the clipboard",
    "笔画预览": "Pen preview",
    "以当前的宽度和颜色画出的一笔": "A stroke in the current width and colour",
    "下一笔的宽度，1 到 30 像素": "The width of the next stroke, 1 to 30 pixels",
    "打开常用颜色的面板，也可以选择任意颜色": "Opens a palette of common colours, and a way to any other colour",
    "在屏幕上选择一个区域，复制或保存它": "Select an area of the screen to copy or save it",
    "显示画面和笔画的反色；再按一次恢复": "Shows the picture and the strokes in inverted colours; press again to restore",
    "把定格的画面和笔画保存为图片文件 (Ctrl+S)": "Saves the frozen picture with the strokes as an image file (Ctrl+S)",
    "擦掉所有笔画，定格的画面不变": "Wipes every stroke; the frozen picture stays",
    "打开或关闭写字；关闭时擦掉笔画，Ctrl+Z 可以找回": "Switches drawing on or off; switching off wipes the strokes, which Ctrl+Z brings back",
    "到工具窗口": "To the tool window",
    "到工具条": "To the tool strip",
    "截图已复制到剪贴板": "The screenshot is copied to the clipboard",
    "截图已保存到 %1": "The screenshot is saved to %1",
    "编号": "Numbered badge",
    "马赛克": "Pixelate",
    "选择": "Select",
    "删除所选": "Delete selection",
    "马赛克按此刻的桌面画面生成，之后不随桌面变化": "The blocks show the desktop as it is now; they stay as they are while it changes",
    "聚光灯": "Spotlight",
    "聚光灯 (S)": "Spotlight (S)",
    "渐隐墨迹": "Fading ink",
    "渐隐墨迹 (G)": "Fading ink (G)",
}


def main(path):
    tree = ET.parse(path)
    missing = []
    for message in tree.iter("message"):
        source = message.findtext("source")
        translation = message.find("translation")
        english = GLOSSARY.get(source)
        if english is None:
            missing.append(source)
            continue
        translation.text = english
        translation.attrib.pop("type", None)
    tree.write(path, encoding="utf-8", xml_declaration=True)
    for source in missing:
        print(f"no English for: {source!r}", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
