<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ColourPicker</name>
    <message>
        <source>画笔颜色</source>
        <translation>Pen colour</translation>
    </message>
    <message>
        <source>其他颜色…</source>
        <translation>Other colour…</translation>
    </message>
</context>
<context>
    <name>CommandActions</name>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>复制画面</source>
        <translation>Copy picture</translation>
    </message>
    <message>
        <source>保存写字图片</source>
        <translation>Save drawing</translation>
    </message>
    <message>
        <source>白板</source>
        <translation>Whiteboard</translation>
    </message>
    <message>
        <source>黑板</source>
        <translation>Blackboard</translation>
    </message>
    <message>
        <source>红色</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>绿色</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>蓝色</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>黄色</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>橙色</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>粉色</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>笔画加粗</source>
        <translation>Wider pen</translation>
    </message>
    <message>
        <source>笔画变细</source>
        <translation>Thinner pen</translation>
    </message>
    <message>
        <source>放大镜（滚轮缩放）</source>
        <translation>Magnifier (wheel zooms)</translation>
    </message>
    <message>
        <source>实时桌面</source>
        <translation>Live desktop</translation>
    </message>
    <message>
        <source>实时桌面 (F)</source>
        <translation>Live desktop (F)</translation>
    </message>
    <message>
        <source>点击穿透</source>
        <translation>Click-through</translation>
    </message>
    <message>
        <source>点击穿透 (M)</source>
        <translation>Click-through (M)</translation>
    </message>
    <message>
        <source>退出写字</source>
        <translation>Stop drawing</translation>
    </message>
    <message>
        <source>撤销（最多 %1 步）</source>
        <translation>Undo (at most %1 steps)</translation>
    </message>
    <message>
        <source>画笔颜色</source>
        <translation>Pen colour</translation>
    </message>
    <message>
        <source>到工具窗口</source>
        <translation>To the tool window</translation>
    </message>
    <message>
        <source>到工具条</source>
        <translation>To the tool strip</translation>
    </message>
    <message>
        <source>聚光灯</source>
        <translation>Spotlight</translation>
    </message>
    <message>
        <source>聚光灯 (S)</source>
        <translation>Spotlight (S)</translation>
    </message>
    <message>
        <source>渐隐墨迹</source>
        <translation>Fading ink</translation>
    </message>
    <message>
        <source>渐隐墨迹 (G)</source>
        <translation>Fading ink (G)</translation>
    </message>
    <message>
        <source>删除所选</source>
        <translation>Delete selection</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>马赛克按此刻的桌面画面生成，之后不随桌面变化</source>
        <translation>The blocks show the desktop as it is now; they stay as they are while it changes</translation>
    </message>
</context>
<context>
    <name>Controller</name>
    <message>
        <source>保存的文件名</source>
        <translation>File name to save</translation>
    </message>
    <message>
        <source>显示窗体</source>
        <translation>Show window</translation>
    </message>
    <message>
        <source>屏幕截图</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>截图已复制到剪贴板</source>
        <translation>The screenshot is copied to the clipboard</translation>
    </message>
    <message>
        <source>截图已保存到 %1</source>
        <translation>The screenshot is saved to %1</translation>
    </message>
</context>
<context>
    <name>DesktopNotices</name>
    <message>
        <source>打开文件夹</source>
        <translation>Open folder</translation>
    </message>
</context>
<context>
    <name>DrawingMode</name>
    <message>
        <source>无法截取屏幕，画板以白纸打开。
(%1)</source>
        <translation>The screen could not be captured; the drawing opens on a blank page.
(%1)</translation>
    </message>
</context>
<context>
    <name>DrawingModeState</name>
    <message>
        <source>关闭写字 </source>
        <translation>Stop drawing </translation>
    </message>
    <message>
        <source>关闭写字</source>
        <translation>Stop drawing</translation>
    </message>
    <message>
        <source>写字 </source>
        <translation>Draw </translation>
    </message>
    <message>
        <source>写字</source>
        <translation>Draw</translation>
    </message>
</context>
<context>
    <name>DrawingWindow</name>
    <message>
        <source>按 F 在定格画面与实时桌面之间切换；</source>
        <translation>press F to switch between the frozen picture and the live desktop; </translation>
    </message>
    <message>
        <source>
拖动工具窗口的标题栏可以移动它，本次运行中它会留在那里</source>
        <translation>
Drag the tool window by its title bar to move it; it stays there while Tavrin runs</translation>
    </message>
    <message>
        <source>提示：在画面上单击右键，打开工具和快捷键菜单；</source>
        <translation>Tip: right-click the picture for the menu of tools and keys; </translation>
    </message>
    <message>
        <source>按 Esc 或点“关闭写字”退出写字</source>
        <translation>press Esc or click “Stop drawing” to stop drawing</translation>
    </message>
    <message>
        <source>正在等待桌面截图…
如果桌面在询问是否允许截图，请选择“允许”。按 Esc 取消。</source>
        <translation>Waiting for the desktop's screenshot…
If the desktop asks whether to allow the screenshot, choose “Allow”. Press Esc to cancel.</translation>
    </message>
</context>
<context>
    <name>PictureSaver</name>
    <message>
        <source>图片无法编码。</source>
        <translation>The picture could not be encoded.</translation>
    </message>
    <message>
        <source>无法保存文件 %1：
%2</source>
        <translation>Cannot save the file %1:
%2</translation>
    </message>
</context>
<context>
    <name>PortalHotkey</name>
    <message>
        <source>开始或结束写字</source>
        <translation>Switch drawing mode on or off</translation>
    </message>
</context>
<context>
    <name>RegionCapture</name>
    <message>
        <source>保存截图</source>
        <translation>Save screenshot</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>JPEG 图片 (*.jpg *.jpeg)</source>
        <translation>JPEG image (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>BMP 图片 (*.bmp)</source>
        <translation>BMP image (*.bmp)</translation>
    </message>
    <message>
        <source>无法截取屏幕。
%1</source>
        <translation>The screen could not be captured.
%1</translation>
    </message>
</context>
<context>
    <name>RegionOverlay</name>
    <message>
        <source>屏幕截图</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>拖动鼠标选择区域 · Enter 复制 · Ctrl+S 保存 · Esc 取消</source>
        <translation>Drag to select an area · Enter copies · Ctrl+S saves · Esc cancels</translation>
    </message>
</context>
<context>
    <name>ResultNotice</name>
    <message>
        <source>打开文件夹</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>在文件管理器中打开保存的文件所在的文件夹</source>
        <translation>Opens the folder of the saved file in the file manager</translation>
    </message>
    <message>
        <source>已保存到 %1</source>
        <translation>Saved to %1</translation>
    </message>
    <message>
        <source>画面已复制到剪贴板</source>
        <translation>The picture is copied to the clipboard</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>文件名太长：最多 %1 个字节（一个汉字占 3 个字节）。</source>
        <translation>The file name is too long: at most %1 bytes (a Chinese character takes 3 bytes).</translation>
    </message>
    <message>
        <source>文件名太长：最多 %1 个字符。</source>
        <translation>The file name is too long: at most %1 characters.</translation>
    </message>
</context>
<context>
    <name>SaveErrors</name>
    <message>
        <source>磁盘已满，没有空间写入这个文件。</source>
        <translation>The disk is full: there is no room to write this file.</translation>
    </message>
    <message>
        <source>已超出磁盘配额，没有空间写入这个文件。</source>
        <translation>The disk quota is used up: there is no room to write this file.</translation>
    </message>
    <message>
        <source>文件太大，超过了系统允许的文件大小。</source>
        <translation>The file is too large: it exceeds the file size the system allows.</translation>
    </message>
    <message>
        <source>没有权限写入这个位置。</source>
        <translation>There is no permission to write in this place.</translation>
    </message>
    <message>
        <source>这个位置是只读的。</source>
        <translation>This place is read-only.</translation>
    </message>
    <message>
        <source>文件夹不存在。</source>
        <translation>The folder does not exist.</translation>
    </message>
    <message>
        <source>路径中有一部分不是文件夹。</source>
        <translation>A part of the path is not a folder.</translation>
    </message>
    <message>
        <source>这个名字是一个文件夹。</source>
        <translation>This name is a folder.</translation>
    </message>
    <message>
        <source>文件名太长，文件系统不接受。</source>
        <translation>The file name is too long for the file system.</translation>
    </message>
    <message>
        <source>磁盘读写出错。</source>
        <translation>The disk could not be read or written.</translation>
    </message>
    <message>
        <source>打开的文件太多。</source>
        <translation>Too many files are open.</translation>
    </message>
    <message>
        <source>系统错误 %1：%2</source>
        <translation>System error %1: %2</translation>
    </message>
    <message>
        <source>一个特殊文件</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>一个文件夹</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>一个设备</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>一个管道（FIFO）</source>
        <translation>a pipe (FIFO)</translation>
    </message>
    <message>
        <source>一个套接字</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>这个名字是%1，不是普通文件，不能用图片替换它。</source>
        <translation>This name is %1, not a plain file: a picture cannot replace it.</translation>
    </message>
</context>
<context>
    <name>SaveFilter</name>
    <message>
        <source>bmp 文件</source>
        <translation>bmp files</translation>
    </message>
    <message>
        <source>jpg 文件</source>
        <translation>jpg files</translation>
    </message>
    <message>
        <source>gif 文件</source>
        <translation>gif files</translation>
    </message>
    <message>
        <source>png 文件</source>
        <translation>png files</translation>
    </message>
    <message>
        <source>tiff 文件</source>
        <translation>tiff files</translation>
    </message>
    <message>
        <source>所有文件(*.*)</source>
        <translation>All files</translation>
    </message>
</context>
<context>
    <name>TextBox</name>
    <message>
        <source>文字框已满：最多 %1 个字符，再多的放不进来。</source>
        <translation>The text box is full: it holds at most %1 characters.</translation>
    </message>
</context>
<context>
    <name>ToolKind</name>
    <message>
        <source>钢笔</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>直线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>箭头</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>椭圆</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>荧光笔</source>
        <translation>Highlighter</translation>
    </message>
    <message>
        <source>橡皮擦</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>斜笔尖</source>
        <translation>Slanted nib</translation>
    </message>
    <message>
        <source>激光笔</source>
        <translation>Laser pointer</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Numbered badge</translation>
    </message>
    <message>
        <source>马赛克</source>
        <translation>Pixelate</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
</context>
<context>
    <name>ToolStrip</name>
    <message>
        <source>Tavrin 工具条</source>
        <translation>Tavrin tools</translation>
    </message>
</context>
<context>
    <name>ToolWindow</name>
    <message>
        <source>画笔粗细</source>
        <translation>Pen width</translation>
    </message>
    <message>
        <source>画笔颜色</source>
        <translation>Pen colour</translation>
    </message>
    <message>
        <source>屏幕截图</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>特    效</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>反  象</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>保存写字图片</source>
        <translation>Save drawing</translation>
    </message>
    <message>
        <source>清空重写</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>笔画预览</source>
        <translation>Pen preview</translation>
    </message>
    <message>
        <source>以当前的宽度和颜色画出的一笔</source>
        <translation>A stroke in the current width and colour</translation>
    </message>
    <message>
        <source>下一笔的宽度，1 到 30 像素</source>
        <translation>The width of the next stroke, 1 to 30 pixels</translation>
    </message>
    <message>
        <source>打开常用颜色的面板，也可以选择任意颜色</source>
        <translation>Opens a palette of common colours, and a way to any other colour</translation>
    </message>
    <message>
        <source>在屏幕上选择一个区域，复制或保存它</source>
        <translation>Select an area of the screen to copy or save it</translation>
    </message>
    <message>
        <source>显示画面和笔画的反色；再按一次恢复</source>
        <translation>Shows the picture and the strokes in inverted colours; press again to restore</translation>
    </message>
    <message>
        <source>把定格的画面和笔画保存为图片文件 (Ctrl+S)</source>
        <translation>Saves the frozen picture with the strokes as an image file (Ctrl+S)</translation>
    </message>
    <message>
        <source>擦掉所有笔画，定格的画面不变</source>
        <translation>Wipes every stroke; the frozen picture stays</translation>
    </message>
    <message>
        <source>打开或关闭写字；关闭时擦掉笔画，Ctrl+Z 可以找回</source>
        <translation>Switches drawing on or off; switching off wipes the strokes, which Ctrl+Z brings back</translation>
    </message>
</context>
<context>
    <name>TraylessNotice</name>
    <message>
        <source>Tavrin 已在运行</source>
        <translation>Tavrin is running</translation>
    </message>
    <message>
        <source>这个桌面没有通知区域，Tavrin 的图标无处显示。再次运行 tavrin（可绑定到一个快捷键）即可打开或关闭写字；写字时按 Esc 或点“关闭写字”退出。</source>
        <translation>This desktop has no notification area, so Tavrin's icon has nowhere to show. Run tavrin again (you can bind it to a shortcut) to switch drawing on or off; while drawing, press Esc or click “Stop drawing” to stop.</translation>
    </message>
</context>
</TS>